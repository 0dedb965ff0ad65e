// The currency bars and the reward effects.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ObjectsPool.h"
#include "ui/FlyInAsset.h"
#include "ui/SingleFly.h"
#include "ui/StatusBar.h"

namespace nl {
namespace {

class EffectsTest : public test::UiFixture {
protected:
    /// A currency bar under the canvas's TOP layer: a button child, an icon and an amount text.
    StatusBar* MakeBar(AssetsState state, Vec2 at) {
        GameObject* bar = GameObject::CreateWith<RectTransform>("bar", UIMgr::Instance().Top());
        bar->SetActive(false);
        auto* rt = dynamic_cast<RectTransform*>(&bar->transform());
        rt->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
        rt->SetPivot(Vec2(0.5f, 1));
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(Vec2(300, 100));
        GameObject* button = GameObject::CreateWith<RectTransform>("bg", &bar->transform());
        button->AddComponent<Button>();
        GameObject* icon = GameObject::CreateWith<RectTransform>("icon", &bar->transform());
        GameObject* text = GameObject::CreateWith<RectTransform>("txt", &bar->transform());
        auto* s = bar->AddComponent<StatusBar>();
        s->assetsState = state;
        s->txt = text->AddComponent<Text>();
        s->icon = dynamic_cast<RectTransform*>(&icon->transform());
        bar->SetActive(true);
        return s;
    }
    Player_Data& player() { return *DataMgr::Instance().playerData; }
};

TEST_F(EffectsTest, BarsFollowCoinAndGemEvents) {
    player().gem = 100;
    player().coin = 40;
    StatusBar* gems = MakeBar(AssetsState::Gem, Vec2(-200, -40));
    StatusBar* coins = MakeBar(AssetsState::Coin, Vec2(200, -40));
    h.Step();
    EXPECT_EQ(gems->txt->text, "100");
    EXPECT_EQ(coins->txt->text, "40");
    EXPECT_EQ(GameManager::gemTr.get(), gems->icon.get());
    EXPECT_EQ(GameManager::coinTr.get(), coins->icon.get());

    player().AddCoin(60, true);  // coins never count up
    EXPECT_EQ(coins->txt->text, "100");
    EXPECT_EQ(gems->txt->text, "100");

    player().AddGem(30, true);  // gems with the flag count from the old amount over 1 s (unscaled)
    Time::SetTimeScale(0);
    h.Step(1, 0.01f);
    EXPECT_LE(std::stoi(gems->txt->text), 101);  // starts from the old amount
    h.RunFor(0.5f);
    const int midway = std::stoi(gems->txt->text);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 130);
    h.RunFor(0.6f);
    EXPECT_EQ(gems->txt->text, "130");
    Time::SetTimeScale(1);

    player().AddGem(5, false);  // without the flag: at once
    EXPECT_EQ(gems->txt->text, "135");
    player().CutCoin(100);
    EXPECT_EQ(coins->txt->text, "0");

    Destroy(&gems->gameObject());
    h.Step();
    player().AddGem(1, false);  // a destroyed bar no longer listens
    EXPECT_EQ(coins->txt->text, "0");
}

TEST_F(EffectsTest, ASafeAreaFromTheBottomEdgeKeepsTheBarWhereItIsLaidOut) {
    DeviceInfo::SetSafeArea({0, 0, 540, 900});
    StatusBar* plain = MakeBar(AssetsState::Coin, Vec2(0, -40));
    EXPECT_EQ(dynamic_cast<RectTransform*>(&plain->transform())->anchoredPosition(), Vec2(0, -40));
    DeviceInfo::SetSafeArea({0, 34, 540, 866});  // a notch phone: the bar moves by its top offset
    StatusBar* notched = MakeBar(AssetsState::Coin, Vec2(0, -40));
    auto* rt = dynamic_cast<RectTransform*>(&notched->transform());
    EXPECT_NEAR(rt->anchoredPosition().y, -80, 1e-3f);  // top offset of a bar 40 below the top edge
}

TEST_F(EffectsTest, TenIconsLeaveOneEvery50msFromTheScatterAndCallBackOnceAfterTheLast) {
    GameObject* target = GameObject::CreateWith<RectTransform>("coinIcon", UIMgr::Instance().Top());
    h.Step();  // laid out once: from now on a move of the transform moves its anchored position
    target->transform().SetPosition(Vec3(500, 900, 0));
    h.Step();
    GameManager::coinTr = ObjRef<Transform>(&target->transform());
    int calls = 0;
    FlyInAsset* fly = nullptr;
    GameObject* effect = nullptr;
    AALoadMgr::Instance().InstantiateAsync("FlyInAsset", &UIMgr::Instance().ui_canvas->transform(), [&](GameObject* go) {
        effect = go;
        fly = go->GetComponent<FlyInAsset>();
    });
    ASSERT_TRUE(WaitFor([&] { return fly != nullptr; }));
    ASSERT_EQ(effect->transform().childCount(), 10);
    std::vector<ObjRef<GameObject>> icons;
    for (int i = 0; i < 10; ++i) icons.emplace_back(&effect->transform().GetChild(i)->gameObject());
    fly->Initialize(AssetsState::Coin, [&] { ++calls; });
    EXPECT_EQ(fly->num, 10);

    const float dt = 0.01f;
    h.Step(20, dt);  // 0.2 s: every icon has reached its scatter point
    std::vector<Vec3> scatter;  // where each icon waits
    for (auto& i : icons) scatter.push_back(i->transform().position());
    auto moved = [&](int i) { return glm::length(icons[size_t(i)]->transform().position() - scatter[size_t(i)]) > 1; };
    h.Step(4, dt);  // 0.24 s: none has left yet
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(moved(i)) << i;
    h.Step(3, dt);  // 0.27 s: the first has left (at 0.25 s), the second not (0.30 s)
    EXPECT_TRUE(moved(0));
    EXPECT_FALSE(moved(1));
    h.Step(41, dt);  // 0.68 s: the last is still waiting
    EXPECT_FALSE(moved(9));
    h.Step(4, dt);   // 0.72 s: it left at 0.7 s
    EXPECT_TRUE(moved(9));
    EXPECT_TRUE(icons[0]);  // the first lands at 0.25 + 0.7 s
    h.Step(59, dt);  // 1.31 s
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(icons[9]);
    h.Step(10, dt);  // 1.41 s: the last has landed
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(icons[9]);
    ObjRef<GameObject> effectRef(effect);
    h.Step(12, dt);
    EXPECT_FALSE(effectRef);  // gone 0.1 s after the last landing
    EXPECT_EQ(calls, 1);
}

TEST_F(EffectsTest, ASingleGemFliesToItsPointAndGoesBackToThePool) {
    int landed = 0;
    UIMgr::Instance().FlySingleJB(AssetsState::Gem, Vec3(100, 100, 0), Vec3(400, 800, 0), true, [&] { ++landed; });
    ObjectsPool* pool = UIMgr::Instance().SingleJBPools.get();
    ASSERT_NE(pool, nullptr);
    SingleFly* fly = GameObject::FindObjectOfType<SingleFly>();
    ASSERT_NE(fly, nullptr);
    h.RunFor(0.45f);  // grown (0.2 s) and half-way along its 0.5 s flight
    const Vec3 mid = fly->transform().position();
    EXPECT_GT(mid.x, 100);
    EXPECT_LT(mid.x, 400);
    h.RunFor(0.5f);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(fly->gameObject().activeSelf());
    EXPECT_EQ(pool->IdleCount(), 2);  // the two made up front, the used one back among them
    EXPECT_FALSE(fly->rotTw && fly->rotTw->IsActive());
}

}  // namespace
}  // namespace nl
