// The Google channel over a scripted host: what reaches the host for each operation and what the
// host's answers (delivered as messages) make of the game's callbacks.

#include "sdk/BaskSdkListener.h"
#include "sdk/NimboSdkPayResult.h"
#include "sdk/google/ScriptedHost.h"

namespace Nimbo::test {
namespace {

using QLMGoogleSdkTest = GoogleChannelFixture;

// Counters instead of flags, so that a callback that runs twice shows up as 2.
struct VideoOutcome {
    int success = 0, fail = 0;
};

TEST_F(QLMGoogleSdkTest, RewardedVideoEndsInExactlyOneAnswer) {
    // Success needs onAdReward before the close; a close without it counts as a failure. onAdClick
    // changes nothing, and onAdFailed alone runs neither callback.
    struct Case {
        const char* what;
        std::vector<const char*> events;
        int success, fail;
    } cases[] = {
        {"watched: reward then close", {"onAdShow", "onAdReward", "onAdClose"}, 1, 0},
        {"closed early", {"onAdShow", "onAdClose"}, 0, 1},
        {"failed to show", {"onAdFailed"}, 0, 0},
        {"clicked, then watched", {"onAdShow", "onAdClick", "onAdReward", "onAdClose"}, 1, 0},
    };
    for (const Case& c : cases) {
        // Counts start from zero in each row, and ShowVideo hands the channel callbacks bound to
        // this row's counters before any event is sent.
        VideoOutcome out;
        Sdk()->ShowVideo("double_coins", [&] { ++out.success; }, [&] { ++out.fail; });
        EXPECT_EQ(ads->last["showRewardAd"], "double_coins");
        for (const char* e : c.events) Ad("reward", e);
        EXPECT_EQ(out.success, c.success) << c.what;
        EXPECT_EQ(out.fail, c.fail) << c.what;
    }
}

TEST_F(QLMGoogleSdkTest, InterstitialCloseCallbackStaysAndAnswersEveryClose) {
    int shown = 0, closed = 0;
    EXPECT_TRUE(Sdk()->GetIntersFlag());  // always true on this channel, without asking the host
    EXPECT_EQ(ads->calls.size(), 0u);
    // Two shows and two closes follow, giving 1 and 2: the show callback is dropped after use
    // while the close callback is kept.
    Sdk()->ShowInterstitial("revive", [&] { ++shown; }, [&] { ++closed; });
    Ad("inters", "onAdShow");
    Ad("inters", "onAdShow");  // the show callback is used once
    Ad("inters", "onAdClose");
    Ad("inters", "onAdClose");  // a second close calls it again
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 2);
}

TEST_F(QLMGoogleSdkTest, BannerOfEitherSideIsTheSameHostCall) {
    Sdk()->ShowBanner(BannerType::Top);
    Sdk()->ShowBanner(BannerType::Bottom);
    Sdk()->HideBanner();
    // The list holds the names of the host calls in order. Top and Bottom leave the same entry, so
    // the side does not choose the host method.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"showBannerAd", "showBannerAd", "hideBannerAd"}));
}

TEST_F(QLMGoogleSdkTest, ABridgeThatRaisesReadsFalseAndIsLogged) {
    ads->raise = true;
    // An exception from the bridge must not reach the game: a query falls back to false, and a
    // call without a result, such as ShowBanner, only leaves a warning.
    EXPECT_FALSE(Sdk()->GetVideoFlag());
    Sdk()->ShowBanner(BannerType::Bottom);
    EXPECT_TRUE(Warned("[QLMAdBridge] isRewardFlag failed: bridge down"));
    EXPECT_TRUE(Warned("[QLMAdBridge] showBannerAd failed"));
}

TEST_F(QLMGoogleSdkTest, PatchAdvertGoesToTheHostInBottomLeftPercent) {
    // The game gives fractions measured from the top left, the host wants percent from the bottom
    // left. posx is x * 100 and posy is (1 - y - h) * 100, both held within 0 to 100. Row two: 1 -
    // 0.2 - 0.2 = 0.6, so 60. Row four: 1 + 1 - 0.5 = 1.5, so 150 is cut to 100.
    struct Case {
        float x, y, w, h;
        float posx, posy;
    } cases[] = {
        {0.1f, 0.9f, 0.5f, 0.2f, 10, 0},     // its bottom is below the screen: 0
        {1.3f, 0.2f, 0.5f, 0.2f, 100, 60},   // x beyond the screen: 100
        {-0.2f, 0.0f, 0.3f, 0.25f, 0, 75},   // x before the screen: 0
        {0.25f, -1.0f, 0.5f, 0.5f, 25, 100}, // the bottom above the top: at most 100
    };
    for (const Case& c : cases) {
        Sdk()->ShowPatchAd("shop", PatchAdType::Custom, c.x, c.y, c.w, c.h);
        nlohmann::json j = nlohmann::json::parse(ads->last["showPatchAd"]);
        // The fractions are floats that have no exact binary form, so the scaled values are
        // compared with a tolerance.
        EXPECT_NEAR(j["posx"].get<float>(), c.posx, 1e-3) << c.x;
        EXPECT_NEAR(j["posy"].get<float>(), c.posy, 1e-3) << c.y;
        EXPECT_NEAR(j["width"].get<float>(), c.w * 100, 1e-3);
        EXPECT_EQ(j["type"], 2);
    }
    // Key order is checked on the raw text, because a parsed nlohmann::json object sorts its keys
    // and would hide the order that was sent.
    const std::string text = ads->last["showPatchAd"];
    EXPECT_LT(text.find("\"sceneId\""), text.find("\"type\""));
    EXPECT_LT(text.find("\"height\""), text.find("\"posx\""));
}

TEST_F(QLMGoogleSdkTest, TrackConvertsValuesForTheHost) {
    KVItems items;
    items.Set("won", true);
    items.Set("coins", 120LL);
    items.Set("time", 1.5);
    items.Set("car", std::string("red"));
    items.Set("empty", KVValue{});
    Sdk()->Track("level_end", items, EventLevel::Level_2);
    const nlohmann::json& sent = host->tracks.back();
    EXPECT_EQ(sent["eventName"], "level_end");
    EXPECT_EQ(sent["level"], 2);
    EXPECT_EQ(sent["data"]["won"], "True");  // booleans travel as text
    EXPECT_EQ(sent["data"]["coins"], 120);   // numbers stay numbers
    EXPECT_EQ(sent["data"]["time"], 1.5);
    EXPECT_EQ(sent["data"]["car"], "red");
    EXPECT_EQ(sent["data"]["empty"], 1);  // an absent value is 1
    // The order is eventName, data, level. Sorted keys would put data first, so the message cannot
    // be built from a plain nlohmann::json object.
    const std::string text = host->last["track"];
    EXPECT_LT(text.find("eventName"), text.find("\"data\""));
    EXPECT_LT(text.find("\"data\""), text.find("\"level\""));
}

TEST_F(QLMGoogleSdkTest, ProductsAreCachedAfterTheFirstAnswer) {
    // The host's answer message carries only "true". The list comes from this text, which must be
    // set before the message is sent.
    host->products = R"([{"id":"coins_500","name":"500 coins","price":"$0.99","offerTags":["best"],"type":1}])";
    std::vector<std::pair<bool, size_t>> answers;
    auto complete = [&](bool ok, const std::vector<ProductInfo>& list) { answers.emplace_back(ok, list.size()); };
    Sdk()->RequestProductInfo(complete);
    EXPECT_EQ(host->Count("reqProductInfo"), 1);
    Message("OnProductResult", "true");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(true, size_t(1)));
    // With the record emptied, any host call made by the second request would show, not just
    // another reqProductInfo.
    host->calls.clear();
    Sdk()->RequestProductInfo(complete);  // answered at once from the cache, no host traffic
    EXPECT_TRUE(host->calls.empty());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::make_pair(true, size_t(1)));
}

TEST_F(QLMGoogleSdkTest, UnreadableProductsBecomeAnEmptyCache) {
    host->products = "not a list";
    std::vector<size_t> sizes;
    // Sizes are stored only when ok is true, so the two zeros below also prove that an unreadable
    // list is reported as success with no products.
    Sdk()->RequestProductInfo([&](bool ok, const std::vector<ProductInfo>& l) { if (ok) sizes.push_back(l.size()); });
    Message("OnProductResult", "TRUE");
    Sdk()->RequestProductInfo([&](bool ok, const std::vector<ProductInfo>& l) { if (ok) sizes.push_back(l.size()); });
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 0}));
    // The empty list counts as cached: the second request is answered without asking the host
    // again.
    EXPECT_EQ(host->Count("reqProductInfo"), 1);
}

TEST_F(QLMGoogleSdkTest, SubscriptionExpiryIsTurnedIntoMilliseconds) {
    // The host sends seconds: 1700000000 * 1000 = 1700000000000, which needs 64 bits. The spelling
    // "expireVaild" is part of the message format and must match on both sides.
    host->subscriptions = R"({"vip":{"productId":"vip","expireTime":1700000000,"expireVaild":true}})";
    std::vector<SubscribeState> got;
    Sdk()->RequestSubscribeStates([&](bool, const std::vector<SubscribeState>& s) { got = s; }, false);
    Message("OnSubResult", "true");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].expireTime, 1700000000000LL);
    EXPECT_TRUE(got[0].expireVaild);
    // The first request passed false and still asked, since nothing was cached. This one asks
    // despite the cached answer, which makes two, and a null callback is accepted.
    Sdk()->RequestSubscribeStates(nullptr, true);  // requestNew asks the host again
    EXPECT_EQ(host->Count("reqSubStatus"), 2);
}

// Keeps each payment answer in order. The last argument is not recorded.
class PayReceiver : public IPayResult {
public:
    std::vector<std::tuple<bool, std::string, std::string, std::string>> results;
    void OnPayResult(bool ok, const std::string& product, const std::string& order, const std::string& code,
                     const std::string&) override {
        results.emplace_back(ok, product, order, code);
    }
};

TEST_F(QLMGoogleSdkTest, PaymentAnswersReachThePayReceiver) {
    auto* receiver = new PayReceiver;
    // The factory hands ownership of the raw pointer to a unique_ptr, so it may run only once.
    // Both payments below must reach this one receiver, which has to stay alive until the results
    // are read.
    SdkClassRegistry::Register("Nimbo.NimboSdkPayResult", [receiver] { return std::unique_ptr<NimboClass>(receiver); });
    Sdk()->Pay(99, "coins_500", "500 coins", "a bag of coins");
    nlohmann::json sent = nlohmann::json::parse(host->last["pay"]);
    EXPECT_EQ(sent["price"], 99);
    // Pay is given no currency, so the channel adds CNY itself.
    EXPECT_EQ(sent["currency"], "CNY");
    Message("OnPaySuc", R"({"state":"true","productId":"coins_500","cpOrderId":"GPA.1"})");
    // An answer that cannot be read still fails the waiting payment.
    Sdk()->Pay(199, "coins_1200", "1200 coins", "");
    // The cut-off text holds no product id. The "coins_1200" expected below can only come from
    // what the channel remembered of the waiting Pay call.
    Message("OnPaySuc", "{\"state\":");
    ASSERT_EQ(receiver->results.size(), 2u);
    EXPECT_EQ(receiver->results[0], std::make_tuple(true, std::string("coins_500"), std::string("GPA.1"), std::string("")));
    EXPECT_EQ(std::get<0>(receiver->results[1]), false);
    EXPECT_EQ(std::get<1>(receiver->results[1]), "coins_1200");
    // The registry outlives this test and its factory still captures the receiver, so the normal
    // pay result class is put back for later tests.
    SdkClassRegistry::Register("Nimbo.NimboSdkPayResult", [] { return std::make_unique<NimboSdkPayResult>(); });
}

TEST_F(QLMGoogleSdkTest, AnUnreadableAdvertAnswerFailsTheVideoOnScreen) {
    VideoOutcome out;
    Sdk()->ShowVideo("revive", [&] { ++out.success; }, [&] { ++out.fail; });
    Ad("reward", "onAdShow");
    // The message cannot say which kind of advert it was about. The channel still fails the video
    // that was started, so the game is not left waiting.
    Message("OnAdResult", "{oops");
    EXPECT_EQ(out.fail, 1);
    EXPECT_EQ(out.success, 0);
    EXPECT_TRUE(Warned("host message OnAdResult does not parse"));
    Ad("reward", "onAdClose");  // a late close of the same advert
    EXPECT_EQ(out.fail, 2) << "the remembered callback answers every close, as on the phone";
}

TEST_F(QLMGoogleSdkTest, SignInResults) {
    int ok = 0, failed = 0;
    std::string user;
    Sdk()->LoginGoogle([&](const std::string& id, const std::string& name) { user = id + "/" + name; }, [&] { ++failed; });
    // The id is the text "null", not a JSON null, and it counts as a failed sign-in even though a
    // user name is present.
    Message("OnLoginGoogleSuc", R"({"userId":"null","username":"Ann"})");
    EXPECT_EQ(failed, 1);
    // The callbacks survive the failure: a later good answer to the same LoginGoogle call is still
    // delivered.
    Message("OnLoginGoogleSuc", R"({"userId":"g-7","username":"Ann"})");
    EXPECT_EQ(user, "g-7/Ann");
    Sdk()->Login([&] { ++ok; }, [&] { ++failed; });
    // An empty message is the host's failed sign-in. As with Google, the answer after it can still
    // succeed without a new Login call.
    Message("OnLoginSuc", "");
    EXPECT_EQ(failed, 2);
    Message("OnLoginSuc", R"({"userId":"g-7","username":"Ann","token":"t"})");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(host->Count("login"), 2);
}

TEST_F(QLMGoogleSdkTest, DeviceNetworkAndRemoteConfig) {
    host->networkType = "4g";
    EXPECT_EQ(Sdk()->GetNetworkType(), NetworkType::_4G);
    // A host that gives no network type reads as UnKnown and raises no error.
    host->networkType = std::nullopt;
    EXPECT_EQ(Sdk()->GetNetworkType(), NetworkType::UnKnown);
    host->deviceInfo = R"({"gaid":"ad-1"})";
    EXPECT_EQ(Sdk()->GetDeviceInfo().GAID, "ad-1");
    host->deviceInfo = R"({"gaid":"ad-2"})";
    EXPECT_EQ(Sdk()->GetDeviceInfo().GAID, "ad-1");  // cached for the run
    std::vector<std::string> configs;
    Sdk()->RequestRemoteConfig([&](const std::string& c) { configs.push_back(c); }, 8);
    // The config reaches the game as the host's raw text, and the channel does not take it apart
    // on the way.
    Message("OnRemoteResult", R"({"rc_ad_banner":"1|3"})");
    EXPECT_EQ(configs, std::vector<std::string>{R"({"rc_ad_banner":"1|3"})"});
}

TEST_F(QLMGoogleSdkTest, LifeCycleEventsGoThroughTheHostsTrack) {
    Sdk()->InitSdk(nullptr, nullptr);
    // Guards the indexing below. The check is "at least" because only the first two events and
    // their order matter here.
    ASSERT_GE(host->tracks.size(), 2u);
    EXPECT_EQ(host->tracks[0]["eventName"], "nimbo_sdk_on_create_done");
    EXPECT_EQ(host->tracks[1]["eventName"], "nimbo_sdk_init_sdk");
    EXPECT_EQ(host->tracks[1]["level"], 10);
    // The timestamp must travel as a JSON floating-point number. An integer of the same value
    // would fail this check.
    EXPECT_TRUE(host->tracks[1]["data"]["time_stamp_ms"].is_number_float());
    EXPECT_TRUE(host->tracks[1]["data"].contains("engine_time_since_start"));
}

}  // namespace
}  // namespace Nimbo::test
