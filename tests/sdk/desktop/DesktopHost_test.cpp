// The desktop host answering the Google channel only through host messages: adverts that take
// their time (and stop the game's time meanwhile), sign-in, payments, analytics, remote config,
// the cloud save slot and asset packs, all through files in the data folder.

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>

#include "frame/M_Operation.h"
#include "platform/core/Time.h"
#include "sdk/SdkSettings.h"
#include "sdk/desktop/DesktopHostFixture.h"
#include "services/SdkMgr.h"

namespace Nimbo::test {
namespace {

using DesktopHostTest = DesktopHostFixture;

// Follows one advert from request to close, with the five-second mark bracketed: 4.9 s gives no
// answer yet, 0.2 s more passes 5 and brings the reward. The close that follows must not add a
// second answer.
TEST_F(DesktopHostTest, RewardedVideoWatchedToTheEndRewardsThePlayerOnce) {
    Install(false);  // a player at the screen
    std::vector<bool> answers;
    nl::SdkMgr::Instance()->ShowRewardVideoAd([&](bool ok) { answers.push_back(ok); }, "double_coins");
    harness.Step(1);
    ASSERT_TRUE(Screen());
    EXPECT_EQ(Screen()->showing(), DesktopAdScreen::Kind::RewardedVideo);
    EXPECT_EQ(nl::Time::timeScale(), 0.0f);  // the game waits under the advert
    // The countdown goes on although timeScale is 0, so it cannot depend on scaled game time.
    harness.RunFor(4.9f);
    EXPECT_TRUE(answers.empty());
    harness.RunFor(0.2f);
    EXPECT_TRUE(Screen()->rewardEarned());
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the reward comes when the video has run its time";
    EXPECT_EQ(Screen()->showing(), DesktopAdScreen::Kind::RewardedVideo) << "until the player closes it";
    Screen()->PressClose();
    harness.Step(2);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the close after the reward is no failure";
    EXPECT_EQ(nl::Time::timeScale(), 1.0f);
    // One more second would let a late second answer show up in the count.
    harness.RunFor(1);
    EXPECT_EQ(answers.size(), 1u);
    // The reports went through the channel to analytics.jsonl.
    bool click = false, get = false;
    // The flags are gathered with |= because the click and the reward may be reported on separate
    // lines; value() falls back to "" where a line lacks the key.
    for (const auto& line : Analytics())
        if (line["event"] == "ad") {
            click |= line["items"].value("ad_click", "") == "double_coins";
            get |= line["items"].value("ad_get", "") == "double_coins";
        }
    EXPECT_TRUE(click);
    EXPECT_TRUE(get);
}

TEST_F(DesktopHostTest, ClosingTheVideoEarlyGivesNoReward) {
    Install(false);
    std::vector<bool> answers;
    nl::SdkMgr::Instance()->ShowRewardVideoAd([&](bool ok) { answers.push_back(ok); }, "revive");
    // The close button already works at 2 s of 5, but closing then answers false.
    harness.RunFor(2);
    EXPECT_TRUE(Screen()->closeAvailable());
    Screen()->PressClose();
    // 2 s plus 6 s is well beyond the video's length, so a countdown still running after the close
    // would add a true to the answers.
    harness.RunFor(6);  // long past the end: still no reward
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// Uses the install from SetUp, where autoClose is true, so nothing presses close. The video
// answers between 4.9 s and 5.2 s, and the interstitial's closed callback comes between 2.9 s and
// 3.1 s.
TEST_F(DesktopHostTest, HeadlessAdvertsCompleteAfterTheirTime) {
    std::vector<bool> answers;
    int closed = 0;
    nl::SdkMgr::Instance()->ShowRewardVideoAd([&](bool ok) { answers.push_back(ok); }, "double_coins");
    harness.RunFor(4.9f);
    EXPECT_TRUE(answers.empty());
    harness.RunFor(0.3f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    Sdk()->ShowInters("revive", [&] { ++closed; });
    harness.RunFor(2.9f);
    EXPECT_EQ(closed, 0);
    harness.RunFor(0.2f);
    EXPECT_EQ(closed, 1);
}

TEST_F(DesktopHostTest, TheInterstitialCloseButtonComesAfterThreeSeconds) {
    Install(false);
    int closed = 0;
    Sdk()->ShowInters("revive", [&] { ++closed; });
    harness.Step(1);
    // Read after the first frame, when the advert is up and game time has stopped. From here no
    // scaled time is added, which is why the later check can compare floats for exact equality.
    const float gameTime = nl::Time::time();
    harness.RunFor(1);
    EXPECT_FALSE(Screen()->closeAvailable());
    Screen()->PressClose();  // not there yet: ignored
    harness.Step(2);
    EXPECT_EQ(closed, 0);
    // 1 s, two frames and 2.1 s add up to more than the three seconds the button needs.
    harness.RunFor(2.1f);
    EXPECT_TRUE(Screen()->closeAvailable());
    EXPECT_EQ(nl::Time::time(), gameTime) << "the race stands still under the advert";
    Screen()->PressClose();
    harness.Step(2);
    EXPECT_EQ(closed, 1);
    // A second full-screen advert while one is up fails at once instead of waiting.
    Sdk()->ShowInters("a", nullptr);
    // Success would push 1 and failure 0, so an empty list proves that neither callback ran, while
    // the first interstitial stays on screen.
    std::vector<int> out;
    Sdk()->ShowVideo("b", [&] { out.push_back(1); }, [&] { out.push_back(0); });
    harness.Step(2);
    EXPECT_EQ(Screen()->showing(), DesktopAdScreen::Kind::Interstitial);
    EXPECT_TRUE(out.empty()) << "a failed show answers neither success nor fail";
}

TEST_F(DesktopHostTest, BannerShowsAndHides) {
    Sdk()->ShowBanner(BannerType::Bottom);
    harness.Step(1);
    EXPECT_TRUE(Screen()->bannerShown());
    Sdk()->HideBanner();
    // Checked without a Step between: hiding takes effect within the HideBanner() call.
    EXPECT_FALSE(Screen()->bannerShown());
}

TEST_F(DesktopHostTest, RemoteConfigComesFromTheDataFolderOrIsAnsweredAbsentAtOnce) {
    std::vector<std::string> got;
    // The 8 is the time-out in seconds; the 8.2 s run below goes past it to show that the first
    // answer also cancelled the time-out's own.
    Sdk()->RequestRemoteConfig([&](const std::string& c) { got.push_back(c); }, 8);
    harness.Step(2);
    EXPECT_EQ(got, std::vector<std::string>{""}) << "no file: the empty answer at once, not after the time-out";
    harness.RunFor(8.2f);
    EXPECT_EQ(got.size(), 1u) << "the time-out does not answer a second time";
    // The file is written with the host already installed, so the second request passes only if
    // the folder is looked at anew.
    Put("remote_config.json", R"({"rc_ad_banner":"1|5"})");
    Sdk()->RequestRemoteConfig([&](const std::string& c) { got.push_back(c); }, 8);
    harness.Step(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], R"({"rc_ad_banner":"1|5"})");
}

TEST_F(DesktopHostTest, HostFilesThatAreNoFilesOrTooLargeAreRefusedWithALineAndNoWait) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is a high-water mark in kilobytes on Linux, so the difference at the end shows
    // growth of the peak, and 10 * 1024 stands for 10 MB.
    const long peakBefore = usage.ru_maxrss;
    const auto start = std::chrono::steady_clock::now();
    // remote_config.json as a device that never ends, a FIFO nobody writes, and a 100 MB file.
    const auto place = [&](const char* name, const std::string& what) {
        // Clears the previous case first: mkfifo and create_symlink both fail on a name that
        // exists. Removing a symlink leaves its target, here /dev/zero, alone.
        std::filesystem::remove(dir / name);
        if (what == "zero") std::filesystem::create_symlink("/dev/zero", dir / name);
        if (what == "fifo") {
            // ASSERT_EQ returns from the lambda alone, not from the test, and needs the lambda to
            // return void.
            ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
        }
        if (what == "big") {
            { std::ofstream(dir / name); }
            // resize_file needs an existing file, hence the empty one made just before. 100u << 20
            // is 104857600 bytes, ten times the memory growth allowed below.
            std::filesystem::resize_file(dir / name, 100u << 20);
        }
    };
    for (const std::string what : {"zero", "fifo", "big"}) {
        SCOPED_TRACE(what);
        warnings.clear();
        place("remote_config.json", what);
        std::vector<std::string> got;
        // An ordinary blocking open of a FIFO for reading waits for a writer, and /dev/zero has no
        // end to read to, so the host must look at the file's type before reading it.
        Sdk()->RequestRemoteConfig([&](const std::string& c) { got.push_back(c); }, 8);
        harness.Step(2);
        EXPECT_EQ(got, std::vector<std::string>{""}) << "treated as no remote config, answered at once";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find((dir / "remote_config.json").string()), std::string::npos) << warnings[0];
    }
    // The sign-in profile and the cloud slot the same way.
    place("desktop_profile.json", "fifo");
    warnings.clear();
    std::vector<std::string> users;
    Sdk()->LoginGoogle([&](const std::string& id, const std::string&) { users.push_back(id); }, nullptr);
    harness.Step(2);
    ASSERT_EQ(users.size(), 1u) << "signed in with a new profile";
    // The FIFO was moved aside under the .damaged name, which frees the profile's own name for a
    // new one.
    EXPECT_TRUE(std::filesystem::exists(dir / "desktop_profile.json.damaged"));
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("is a FIFO, not a regular file"), std::string::npos) << warnings.back();
    // Measured on the real clock, since the harness's manual clock would not show time lost in a
    // blocking read.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "nothing waited on a file";
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - peakBefore, 10 * 1024) << "peak memory grew by more than 10 MB";
}

TEST_F(DesktopHostTest, TheShippedRemoteConfigExampleTurnsAdvertsOn) {
    std::string example;
    ASSERT_TRUE(SdkSettings::ReadResource("desktop_host/remote_config.example.json", example));
    Put("remote_config.json", example);
    bool done = false;
    // Init fetches the configuration through the SDK, so the example is tested along the path a
    // player's own file would take, including the parsing into configs.
    nl::M_Operation::Instance().Init([&] { done = true; });
    harness.Step(2);
    ASSERT_TRUE(done);
    EXPECT_EQ(nl::M_Operation::Instance().isOperation, 1);
    EXPECT_EQ(nl::M_Operation::Instance().configs.rc_ad_banner.at(0), 1);
    EXPECT_EQ(nl::M_Operation::Instance().configs.rc_ad_inter.at(0), 1);
}

TEST_F(DesktopHostTest, SignInKeepsOneLocalProfile) {
    std::vector<std::string> users;
    auto signIn = [&] {
        Sdk()->LoginGoogle([&](const std::string& id, const std::string& name) { users.push_back(id + "/" + name); }, nullptr);
        harness.Step(2);
    };
    signIn();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].rfind("desktop-", 0), 0u);
    // Dropping the SDK instance stands in for a restart: the same id and name must then come from
    // the profile in the data folder.
    NimboSdk::SetInstanceNull();
    harness.Step(1);
    signIn();  // another run: the same player
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0], users[1]);
    // Text that does not parse must not block sign-in: the file is kept as .damaged and the third
    // sign-in still answers.
    Put("desktop_profile.json", "{not a profile");
    signIn();
    EXPECT_TRUE(std::filesystem::exists(dir / "desktop_profile.json.damaged"));
    EXPECT_EQ(users.size(), 3u);
}

TEST_F(DesktopHostTest, PaymentsSucceedWithANewOrderIdEachTime) {
    std::vector<std::string> lines;
    // The fixture's listener keeps warnings and errors only, so this one collects lines of all
    // levels. It refers to the local list and is removed before the list is read.
    const int l = nl::Log::AddListener([&](nl::LogLevel, const std::string& t) { lines.push_back(t); });
    Sdk()->Pay(99, "coins_500", "500 coins", "");
    harness.Step(2);
    // Same price and product as before, so the order id is what has to tell the two payments
    // apart.
    Sdk()->Pay(99, "coins_500", "500 coins", "");
    harness.Step(2);
    nl::Log::RemoveListener(l);
    std::vector<std::string> paid;
    for (const auto& t : lines)
        if (t.rfind("支付成功：", 0) == 0) paid.push_back(t);
    EXPECT_EQ(paid.size(), 2u);  // the default pay receiver heard both
    std::vector<std::string> orders;
    for (const auto& t : lines)
        if (auto at = t.find("order DESKTOP."); at != std::string::npos) orders.push_back(t.substr(at));
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_NE(orders[0], orders[1]);
}

TEST_F(DesktopHostTest, AnalyticsAndUserPropertiesAreAppended) {
    KVItems items;
    items.Set("won", true);
    items.Set("coins", 80LL);
    Sdk()->Track("level", items, EventLevel::Level_0);
    Sdk()->TrackUserProperty("first_inters", std::string("revive"));
    const auto lines = Analytics();
    // Also guards the size() - 2 below, which would wrap around on a shorter list.
    ASSERT_GE(lines.size(), 3u);  // the channel's start-up event comes first
    // Track() and TrackUserProperty() were the last two calls, so their lines are the last two.
    // They are read back without a Step, so both must be written during the call.
    const auto& track = lines[lines.size() - 2];
    EXPECT_EQ(track["kind"], "track");
    EXPECT_EQ(track["event"], "level");
    EXPECT_EQ(track["level"], "Level_0");
    // A bool is stored as the text "True", while the integer on the next line stays a JSON number.
    EXPECT_EQ(track["items"]["won"], "True");
    EXPECT_EQ(track["items"]["coins"], 80);
    EXPECT_EQ(lines.back()["kind"], "user_property");
    EXPECT_EQ(lines.back()["items"]["first_inters"], "revive");
}

TEST_F(DesktopHostTest, CloudArchiveLivesInTheSaveSlotFile) {
    std::vector<CloudArchiveGetDateResult> got;
    Sdk()->CloudArchive_GetData("player", [&](const CloudArchiveGetDateResult& r) { got.push_back(r); }, nullptr);
    harness.Step(2);
    ASSERT_EQ(got.size(), 1u);
    // An empty slot is still answered through the success callback, with version -1 marking that
    // nothing is saved.
    EXPECT_EQ(got[0].Version, -1);
    Sdk()->CloudArchive_SetData("player", 2, "lvl2");
    harness.Step(2);
    // Compares the whole text, which fixes the key order as well: key, version, data, not the
    // alphabetical order a plain nlohmann::json object would give.
    EXPECT_EQ(Get(dir / "cloud_save.json"), R"([{"key":"player","version":2,"data":"lvl2"}])");
    // The next run reads it back through a fresh load.
    NimboSdk::SetInstanceNull();
    harness.Step(1);
    Sdk()->CloudArchive_GetData("player", [&](const CloudArchiveGetDateResult& r) { got.push_back(r); }, nullptr);
    harness.Step(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].Version, 2);
    EXPECT_EQ(got[1].Content, "lvl2");
}

TEST_F(DesktopHostTest, AssetPacksAreCopiedFromTheLocalFolder) {
    // SetUp passed dir / "packs" as packsDir, so a pack is a folder there named after the request.
    // Its assets/aa/city.bundle arrives as pad_assets/aa/city.bundle, without the pack's name in
    // the path.
    std::filesystem::create_directories(dir / "packs" / "city" / "assets" / "aa");
    std::ofstream(dir / "packs" / "city" / "assets" / "aa" / "city.bundle") << "city";
    std::vector<std::string> codes;
    Sdk()->RequestAssetDelivery("city", [&](const std::string& c, const std::string&) { codes.push_back(c); });
    harness.Step(2);
    // A delivery that works reports twice, "2" and then "4", in that order.
    EXPECT_EQ(codes, (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(Get(dir / "pad_assets" / "aa" / "city.bundle"), "city");
    // A name that climbs out of the packs folder is refused just like one with no folder: a single
    // "5", with no "2" before it.
    for (const char* bad : {"../city", "missing", ""}) {
        codes.clear();
        Sdk()->RequestAssetDelivery(bad, [&](const std::string& c, const std::string&) { codes.push_back(c); });
        harness.Step(2);
        EXPECT_EQ(codes, std::vector<std::string>{"5"}) << bad;
    }
}

}  // namespace
}  // namespace Nimbo::test
