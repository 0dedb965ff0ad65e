// The race scene's screens with the bottom banner advert up (menu, nitro offer, result screen)
// and without it (the race display), on phones from 16:9 to 19.5:9 and a 4:3 tablet: a finger
// reaches every button at its centre, none reaches down into the banner's strip, and none moves
// when the banner goes away and comes back.

#include "RaceScreenFixture.h"
#include "ui/BannerCheck.h"

namespace nl::test {
namespace {

struct BannerScreens : RaceScreenFixture {
    void PreparePlayer(Player_Data& p) override {
        p.level = 3;  // the first level never shows a banner; levels 2 and 3 open with the nitro offer
        p.level_sheet = 3;
        p.nitrogen = 2;
        p.coin = 500;
    }
    void SetUp() override {
        RaceScreenFixture::SetUp();
        BannerCheck::Enable();
    }
    /// The buttons of `view` a finger cannot reach, or that move when the banner goes and comes
    /// back, on each screen shape (empty when none).
    std::string Unreachable(Component* view, std::initializer_list<const char*> buttons) {
        std::string out;
        std::vector<GameObject*> objects;
        for (const char* name : buttons) objects.push_back(Find(view, name));
        const bool wasUp = SdkMgr::Instance()->bannerShowing();
        for (auto [w, hgt] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{768, 1024}}) {
            const std::string size = std::to_string(w) + "x" + std::to_string(hgt) + ": ";
            DeviceInfo::SetScreenSize(w, hgt);
            BannerCheck::Follow();
            h.Step(2);
            for (GameObject* b : objects)
                if (std::string why = BannerCheck::Unreachable(b); !why.empty()) out += size + why + "; ";
            const std::vector<Rect> before = BannerCheck::Places(objects);
            if (wasUp)
                SdkMgr::Instance()->HideBanner();
            else
                SdkMgr::Instance()->SHowBanner();
            BannerCheck::Follow();
            h.Step(2);
            if (std::string moved = BannerCheck::Moved(objects, before); !moved.empty()) out += size + moved;
            if (wasUp)
                SdkMgr::Instance()->SHowBanner();
            else
                SdkMgr::Instance()->HideBanner();
            BannerCheck::Follow();
            h.Step(2);
        }
        DeviceInfo::SetScreenSize(540, 960);
        h.Step(2);
        return out;
    }
};

TEST_F(BannerScreens, EveryButtonIsReachableWithTheBannerUpAndTheRaceHasNone) {
    OpenLevel();
    // The menu asks for a banner.
    ASSERT_TRUE(SdkMgr::Instance()->bannerShowing());
    EXPECT_EQ(Unreachable(main(), {"settingBtn"}), "");

    // The nitro offer over the menu (the paid form: two for coins, two for a video, close).
    nos()->Init();
    ctrl()->ShowNos();
    h.Step(30);
    EXPECT_EQ(Unreachable(nos(), {"btn2", "advBtn", "closeBtn"}), "");
    Tap(Find(nos(), "closeBtn"));
    ASSERT_FALSE(nos()->gameObject().activeSelf());

    // The race hides the banner (its display's lowest buttons sit in the strip's place).
    main()->OnStartEvent(PointerEvent{});
    ASSERT_EQ(state(), IngameState::Ingame_Playing);
    EXPECT_FALSE(SdkMgr::Instance()->bannerShowing());

    // The result screen, with the banner the race's end asked for.
    ctrl()->GameEnd();
    GameStateData::rank = 1;
    ASSERT_TRUE(h.RunUntil([&] {
        return state() == IngameState::Ingame_RepairStation && Find(settlement(), "closeBtn")->activeInHierarchy() &&
               Find(settlement(), "advBtn")->activeInHierarchy();
    }, 900));
    h.RunFor(0.5f);
    ASSERT_TRUE(SdkMgr::Instance()->bannerShowing());
    EXPECT_EQ(Unreachable(settlement(), {"closeBtn", "advBtn", "closeBtn1"}), "");
}

}  // namespace
}  // namespace nl::test
