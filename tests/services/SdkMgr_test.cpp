// The game's SDK facade: interstitial and banner pacing, rewarded videos, test adverts, reports.

#include "frame/M_Operation.h"
#include "platform/prefs/PrefStore.h"
#include "sdk/SdkTestSupport.h"
#include "services/SdkMgr.h"

namespace nl {
namespace {

using Nimbo::test::RecordingSdk;

// The saved counters, in memory.
class TestRecord : public SdkMgr::PlayerRecord {
public:
    // The manager gets inter, banner and first by reference and changes them in place, so a test
    // reads the results here directly; saves only counts the calls to Save().
    int inter = 0, banner = 0, lvl = 0, saves = 0;
    bool first = false;
    int& interDay_num() override { return inter; }
    bool& dayFristInter() override { return first; }
    int& bannerDay_num() override { return banner; }
    int level() const override { return lvl; }
    void Save() override { ++saves; }
};

class SdkMgrTest : public Nimbo::test::SdkFixture {
protected:
    std::shared_ptr<TestRecord> record = std::make_shared<TestRecord>();
    std::vector<std::string> toasts;
    SdkMgr* mgr = nullptr;
    RecordingSdk* sdk = nullptr;

    void SetUp() override {
        SdkFixture::SetUp();
        PrefStore::DeleteAll();
        SdkMgr::SetPlayerRecord(record);
        // The toast hook captures this fixture, so TearDown has to clear it before the fixture
        // goes away. The operation config is shared state too and goes back to its defaults at
        // both ends.
        SdkMgr::SetToast([this](const std::string& t) { toasts.push_back(t); });
        M_Operation::Instance().configs = OperationConfig{};
        mgr = SdkMgr::Instance();
        Nimbo::NimboSdk::Instance();
        sdk = RecordingSdk::current;
        ASSERT_NE(sdk, nullptr);
        sdk->hasInters = true;
        sdk->hasVideo = true;
    }
    void TearDown() override {
        SdkMgr::SetPlayerRecord(nullptr);
        SdkMgr::SetToast(nullptr);
        M_Operation::Instance().configs = OperationConfig{};
        SdkFixture::TearDown();
    }
    // Occasion numbers (1-based) at which an interstitial showed.
    std::vector<int> Occasions(int count) {
        std::vector<int> shown;
        for (int i = 1; i <= count; ++i) {
            // A show is recognised by shownInters growing across the call, so skipped and capped
            // occasions both simply leave no number.
            size_t before = sdk->shownInters.size();
            mgr->ShowInterstitialAd("win");
            if (sdk->shownInters.size() > before) shown.push_back(i);
        }
        return shown;
    }
};

TEST_F(SdkMgrTest, InterstitialPacingOnTheConfiguredLevel) {
    // As the results show, the four values are the on/off switch, the level counted from 1, the
    // occasions skipped between two shows, and the daily cap. With 2 skipped, shows fall on 1, 4,
    // 7, 10 and 13; that makes five, so occasions 14 to 20 give nothing.
    M_Operation::Instance().configs.rc_ad_inter = {1, 3, 2, 5};
    record->lvl = 2;  // the third level
    LogCapture log;
    EXPECT_EQ(Occasions(20), (std::vector<int>{1, 4, 7, 10, 13}));  // then the daily cap of 5
    EXPECT_EQ(record->inter, 5);
    EXPECT_TRUE(record->first);
    EXPECT_EQ(log.Count("ShowInters=====000"), 1);
    EXPECT_EQ(log.Count("ShowInters=====111"), 4);
    EXPECT_TRUE(log.Contains("ShowInters :0,2"));
    EXPECT_EQ(record->saves, 5);  // the first occasion and each shown one; skips and capped ones save nothing
}

TEST_F(SdkMgrTest, FirstOccasionOfTheDayShowsOnlyOnTheConfiguredLevel) {
    M_Operation::Instance().configs.rc_ad_inter = {1, 3, 2, 5};
    record->lvl = 0;
    // The level matters for the first occasion only: it is used up on the wrong level, 2 and 3 are
    // the skipped pair, and 4 shows although the level is still 0.
    EXPECT_EQ(Occasions(4), (std::vector<int>{4}));  // the first one passes without a show
    // Interstitials off, or the cap reached: nothing, and nothing saved.
    TestRecord before = *record;
    // Only the switch changes here. One show of the allowed five has been used, so the cap cannot
    // be what stops these occasions.
    M_Operation::Instance().configs.rc_ad_inter = {0, 3, 2, 5};
    EXPECT_TRUE(Occasions(5).empty());
    EXPECT_EQ(record->saves, before.saves);
}

TEST_F(SdkMgrTest, FirstReadinessCheckSetsThePreferenceAndUserProperty) {
    M_Operation::Instance().configs.rc_ad_inter = {1, 1, 0, 5};
    mgr->ShowInterstitialAd("revive");
    EXPECT_EQ(PrefStore::GetInt("first_inters"), 1);
    ASSERT_EQ(sdk->userProperties.size(), 1u);
    EXPECT_EQ(sdk->userProperties[0].dump(), R"({"first_inters":"revive"})");
    mgr->ShowInterstitialAd("win");
    EXPECT_EQ(sdk->userProperties.size(), 1u);  // once per installation

    // Deleting the preferences removes the once-only mark, so the next call reports again. With no
    // interstitial loaded the property holds an empty string instead of the placement "win".
    PrefStore::DeleteAll();
    sdk->hasInters = false;
    mgr->ShowInterstitialAd("win");
    ASSERT_EQ(sdk->userProperties.size(), 2u);
    EXPECT_EQ(sdk->userProperties[1].dump(), R"({"first_inters":""})");
}

TEST_F(SdkMgrTest, BannerNeverOnTheFirstLevelAndUpToTheDailyCap) {
    // The two values are the switch and the daily cap: four calls from the second level give two
    // banners. Later {0, 9} leaves room under the cap, so the switch alone blocks.
    M_Operation::Instance().configs.rc_ad_banner = {1, 2};
    record->lvl = 0;
    mgr->SHowBanner();
    EXPECT_EQ(sdk->bannersShown, 0);
    record->lvl = 1;
    for (int i = 0; i < 4; ++i) mgr->SHowBanner();
    EXPECT_EQ(sdk->bannersShown, 2);
    EXPECT_EQ(record->banner, 2);
    M_Operation::Instance().configs.rc_ad_banner = {0, 9};
    mgr->SHowBanner();
    EXPECT_EQ(sdk->bannersShown, 2);
    mgr->HideBanner();
    EXPECT_EQ(sdk->bannersHidden, 1);
}

TEST_F(SdkMgrTest, TestAdvertsRewardAtOnceAndShowNothing) {
    M_Operation::Instance().configs.rc_ad_inter = {1, 1, 0, 5};
    M_Operation::Instance().configs.rc_ad_banner = {1, 5};
    record->lvl = 3;
    mgr->SetAdvert(Ad_Type::TestAd);
    std::vector<bool> answers;
    mgr->ShowRewardVideoAd([&](bool ok) { answers.push_back(ok); }, "finish");
    mgr->ShowInterstitialAd("win");
    mgr->SHowBanner();
    // The answer is checked right after the calls without stepping anything, so test mode must run
    // the callback before ShowRewardVideoAd returns.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(sdk->videosShown, 0);
    EXPECT_TRUE(sdk->shownInters.empty());
    EXPECT_EQ(sdk->bannersShown, 0);
    ASSERT_EQ(sdk->tracked.size(), 1u);  // the click is still reported
    EXPECT_EQ(sdk->tracked[0].items.dump(), R"({"ad_click":"finish"})");
}

TEST_F(SdkMgrTest, RewardedVideoAnswersOnceAndTheLatestRequestTakesTheAnswer) {
    std::vector<std::string> answers;
    mgr->ShowRewardVideoAd([&](bool ok) { answers.push_back(std::string("first:") + (ok ? "1" : "0")); }, "finish");
    mgr->ShowRewardVideoAd([&](bool ok) { answers.push_back(std::string("second:") + (ok ? "1" : "0")); }, "upgrade");
    ASSERT_EQ(sdk->videoSuccess.size(), 2u);
    // The recorder keeps the callbacks of both videos, so the test chooses when each one answers.
    // The manager holds a single answer callback, which the second request replaced, so the first
    // video's reward reaches "second".
    sdk->videoSuccess[0]();  // the first video's reward arrives
    EXPECT_EQ(answers, std::vector<std::string>{"second:1"});
    // Two clicks plus one reward make three reports. The reward still names "finish": the
    // placement stays with its own video, unlike the answer callback.
    ASSERT_EQ(sdk->tracked.size(), 3u);
    EXPECT_EQ(sdk->tracked[2].name, "ad");
    EXPECT_EQ(sdk->tracked[2].items.dump(), R"({"ad_get":"finish"})");
    sdk->videoFail[1]();
    EXPECT_EQ(answers, (std::vector<std::string>{"second:1", "second:0"}));
}

TEST_F(SdkMgrTest, NoVideoLoadedAnswersFalseWithAToast) {
    sdk->hasVideo = false;
    std::vector<bool> answers;
    mgr->ShowRewardVideoAd([&](bool ok) { answers.push_back(ok); }, "try");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(toasts, std::vector<std::string>{"ad loading..."});
    EXPECT_EQ(sdk->videosShown, 0);
}

TEST_F(SdkMgrTest, ReportsCopyTheBagInOrder) {
    KVPairItems items;
    items.Set("dollar_spend", 300);
    items.Set("reason_spend", "upgrade");
    mgr->Report("res", &items);
    // A null bag sends nothing, so two calls leave one tracked report. The dump also shows that
    // 300 stays a number and that keys keep their insertion order.
    mgr->Report("res", nullptr);
    ASSERT_EQ(sdk->tracked.size(), 1u);
    EXPECT_EQ(sdk->tracked[0].name, "res");
    EXPECT_EQ(sdk->tracked[0].items.dump(), R"({"dollar_spend":300,"reason_spend":"upgrade"})");
    bool ready = false;
    mgr->InitSDK([&](bool ok) { ready = ok; });
    EXPECT_TRUE(ready);
    EXPECT_TRUE(sdk->initialised);
}

}  // namespace
}  // namespace nl
