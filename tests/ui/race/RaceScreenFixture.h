#pragma once
// A generated level scene loaded as the game loads it, with its screens: the game's content, the
// generated levels and cars and the sprites, the configuration, a new player's record, the SDK on
// a recording channel, the view manager's canvas; frames of exactly 1/60 s. Fingers press the
// screens through Input, as on the phone.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/MultMgr.h"
#include "data/Player_Data.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "frame/M_Operation.h"
#include "frame/MPI.h"
#include "frame/SceneMgr.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "race/Game_SceneCtrl.h"
#include "race/RaceHud.h"
#include "sdk/SdkTestSupport.h"
#include "services/SdkMgr.h"
#include "services/SoundMgr.h"
#include "ui/UIMgr.h"
#include "ui/race/MainView.h"
#include "ui/race/RaceScreenHelpers.h"
#include "ui/race/RaceScreens.h"
#include "ui/race/SettlementView.h"
#include "ui/race/U_Nos.h"
#include "world/WorldComponents.h"  // the generated scenes name them

namespace nl::test {

class RaceScreenFixture : public ::testing::Test {
protected:
    /// Sets the player record up before the level opens (override to change it).
    virtual void PreparePlayer(Player_Data&) {}

    void SetUp() override {
        Log::SetEcho(std::getenv("NL_TEST_LOG") != nullptr);
        DeviceInfo::SetScreenSize(540, 960);
        Engine::SetWaitForWorkers(true);
        const char* src = std::getenv("NL_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "NL_SOURCE_DIR is set by CTest";
        std::string error;
        ASSERT_TRUE(ContentStore::Initialize(std::string(src) + "/content", &error)) << error;
        ASSERT_TRUE(ContentStore::Mount(NL_GENERATED_CONTENT_DIR, &error)) << error;
        ContentStore::Mount(NL_SPRITE_CONTENT_DIR, &error);
        MPI::Instance().Clear();
        Input::Install();
        Nimbo::NimboSdk::SetInstanceNull();
        Nimbo::SdkClassRegistry::Register("Nimbo.QLMGoogleSdk", [] { return std::make_unique<Nimbo::test::RecordingSdk>(); });
        Nimbo::AppConfigAsset asset;
        asset.CHANNEL = Nimbo::AppChannel::QLMGoogle;
        Nimbo::AppConfig::SetAsset(asset);
        DontDestroyOnLoad(&SdkMgr::Instance()->gameObject());
        DontDestroyOnLoad(&GameManager::Instance()->gameObject());
        SdkMgr::Instance()->SetAdvert(Ad_Type::PlatformAd);
        M_Operation::isOperation = 0;
        M_Operation::Instance().configs = OperationConfig();
        SoundMgr::Instance().ResetState();
        ExcelMgr::soCore.reset();
        bool configured = false;
        ExcelMgr::Initialize([&] { configured = true; });
        ASSERT_TRUE(h.WaitUntil([&] { return configured; }));
        SoundMgr::Instance().SetAudioConfig(ExcelMgr::soCore->audioConfig);
        MultMgr::Instance().SetLanguage("US");
        DataMgr::Instance().playerData = std::make_unique<Player_Data>();
        DataMgr::Instance().commonData = std::make_unique<Common_Data>();
        DataMgr::Instance().firstUpGame = false;
        player().AddCar(0);
        PreparePlayer(player());
        GameStateData::Reset();
        GameManager::Instance()->currentState = IngameState::Ingame_None;
        UIMgr::Instance().ResetState();
        RaceScreens::Install();
    }

    void TearDown() override {
        h.Step(3);  // loads still on their way (sounds, the offer's car) arrive before the store goes
        RaceHud::screens = nullptr;
        Time::SetTimeScale(1);
        MPI::Instance().Clear();
        M_Operation::isOperation = 0;
        M_Operation::Instance().configs = OperationConfig();
        DataMgr::Instance().playerData.reset();
        DataMgr::Instance().commonData.reset();
        ExcelMgr::soCore.reset();
        ContentStore::Reset();
        DeviceInfo::ResetOverrides();
        Engine::SetWaitForWorkers(false);
        Nimbo::NimboSdk::SetInstanceNull();
        Nimbo::SdkClassRegistry::Unregister("Nimbo.QLMGoogleSdk");
        Nimbo::AppConfig::Reload();
        Log::SetEcho(true);
    }

    /// Loads the level scene of the record's level_sheet and waits until it is ready to start.
    void OpenLevel() {
        bool loaded = false;
        SceneMgr::Instance().LoadSceneAsync(GameManager::LevelSceneAddress(player().level_sheet), [&] { loaded = true; },
                                            LoadSceneMode::Single, true);
        ASSERT_TRUE(h.WaitUntil([&] { return ctrl() && ctrl()->isReady; }, 600)) << "the level did not set up";
        ASSERT_NE(main(), nullptr) << "the level has no main view";
        ASSERT_NE(settlement(), nullptr);
        ASSERT_NE(nos(), nullptr);
        h.Step(2);  // the screens are drawn once, so fingers can find them
    }

    Player_Data& player() { return *DataMgr::Instance().playerData; }
    Game_SceneCtrl* ctrl() { return Game_SceneCtrl::InstanceIfAny(); }
    IngameState state() { return GameManager::Instance()->currentState; }
    template <class T>
    T* ViewOf(const ObjRef<GameObject>& go) {
        return go ? go->GetComponent<T>() : nullptr;
    }
    MainView* main() { return ctrl() ? ViewOf<MainView>(ctrl()->u_mainView) : nullptr; }
    SettlementView* settlement() { return ctrl() ? ViewOf<SettlementView>(ctrl()->u_SettlementView) : nullptr; }
    U_Nos* nos() { return ctrl() ? ViewOf<U_Nos>(ctrl()->u_Nos) : nullptr; }
    Nimbo::test::RecordingSdk* sdk() { return Nimbo::test::RecordingSdk::current; }

    /// The object named `name` under the view's object.
    GameObject* Find(Component* view, const std::string& name) {
        Transform* t = view ? RaceScreenHelpers::FindDeep(view->transform(), name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    std::string TextOf(Component* view, const std::string& name) {
        GameObject* go = Find(view, name);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : std::string("(no text " + name + ")");
    }
    /// A finger down and up at the centre of `target` (or of the screen), a frame each.
    void Tap(GameObject* target = nullptr) {
        Vec2 at(270, 480);
        if (target)
            if (auto* r = dynamic_cast<RectTransform*>(&target->transform())) at = RectTransformUtility::ScreenCenter(*r);
        Input::FeedTouch(3, PointerEventType::Down, at);
        h.Step();
        Input::FeedTouch(3, PointerEventType::Up, at);
        h.Step();
    }
    /// How many tracked analytics events `event` carry `key` = `value`.
    int Reported(const std::string& event, const std::string& key, const nlohmann::ordered_json& value) {
        int n = 0;
        if (sdk())
            for (const auto& e : sdk()->tracked)
                if (e.name == event && e.items.contains(key) && e.items[key] == value) ++n;
        return n;
    }

    Harness h;
};

}  // namespace nl::test
