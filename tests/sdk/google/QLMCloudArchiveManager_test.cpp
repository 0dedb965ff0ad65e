// The Google channel's cloud archive: reads wait for the load, writes wait for an archive, every
// write is re-applied in order (the newest wins), missing keys read version -1; and the same
// through the channel and the host's OnGameResult messages.

#include "sdk/google/QLMCloudArchiveManager.h"
#include "sdk/google/ScriptedHost.h"

namespace Nimbo::test {
namespace {

class ArchiveManagerTest : public ::testing::Test {
protected:
    int loads = 0;
    std::vector<std::string> uploads;
    QLMCloudArchiveManager manager{[this] { ++loads; }, [this](const std::string& j) { uploads.push_back(j); }};
    std::vector<std::string> log;  // what readers heard, in order

    void ReadKeys(const std::string& who) {
        manager.GetKeys(QLMCloudArchiveGetKeys{[this, who](const CloudArchiveGetKeysResult& r) {
                                                   log.push_back(who + ":" + std::to_string(r.KeyVersion.size()) + " keys");
                                               },
                                               [this, who](const std::string& m) { log.push_back(who + ":fail " + m); }});
    }
    void Read(const std::string& key) {
        manager.GetData(QLMCloudArchiveGetData{key,
                                               [this](const CloudArchiveGetDateResult& r) {
                                                   log.push_back(r.Key + "@" + std::to_string(r.Version) + "=" + r.Content);
                                               },
                                               [this, key](const std::string& m) { log.push_back(key + ":fail " + m); }});
    }
    void Write(const std::string& key, int64_t version, const std::string& content) {
        manager.SetData(QLMCloudArchiveSetData{version, key, content});
    }
};

TEST_F(ArchiveManagerTest, ReadsBeforeTheLoadAskAgainAndTheFirstAnswerServesThemAll) {
    ReadKeys("a");
    Read("player");
    EXPECT_EQ(loads, 2);  // each read before an answer asks again
    EXPECT_TRUE(log.empty());
    manager.LoadComplete(true, R"([{"key":"player","version":3,"data":"abc"}])");
    EXPECT_EQ(log, (std::vector<std::string>{"a:1 keys", "player@3=abc"}));
    manager.LoadComplete(true, R"([])");  // the second answer finds nobody waiting
    EXPECT_EQ(log.size(), 2u);
    Read("coins");  // loaded: answered at once, a missing key reads -1 and ""
    EXPECT_EQ(log.back(), "coins@-1=");
    EXPECT_EQ(loads, 2);
}

TEST_F(ArchiveManagerTest, WritesWaitForALoadAndTheNewestWins) {
    Write("A", 5, "five");
    Write("A", 3, "three");
    EXPECT_TRUE(uploads.empty());  // no archive yet: nothing is uploaded, nothing loads
    EXPECT_EQ(loads, 0);
    Read("A");
    manager.LoadComplete(true, R"([{"key":"B","version":1,"data":"b"}])");
    ASSERT_EQ(uploads.size(), 1u);  // uploaded once by the load answer
    EXPECT_EQ(uploads[0], R"([{"key":"B","version":1,"data":"b"},{"key":"A","version":3,"data":"three"}])");
    EXPECT_EQ(log, std::vector<std::string>{"A@3=three"});
    // A later load replaces the archive with the cloud copy, and every write since start is applied again.
    manager.LoadComplete(true, R"([{"key":"A","version":9,"data":"cloud"}])");
    EXPECT_EQ(uploads.back(), R"([{"key":"A","version":3,"data":"three"}])");
}

TEST_F(ArchiveManagerTest, EmptyAndFailedLoads) {
    ReadKeys("first");
    manager.LoadComplete(false, "offline");
    EXPECT_EQ(log.back(), "first:fail 读取云存档失败, offline");
    EXPECT_FALSE(manager.archive());
    ReadKeys("second");
    manager.LoadComplete(true, "not json");
    EXPECT_EQ(log.back().rfind("second:fail 解析云存档失败，", 0), 0u) << log.back();
    ReadKeys("third");
    manager.LoadComplete(true, "");  // success without data: an empty archive
    EXPECT_EQ(log.back(), "third:0 keys");
    ASSERT_TRUE(manager.archive());
    EXPECT_EQ(manager.archive()->ToJson(), "[]");
}

TEST_F(ArchiveManagerTest, DocumentRoundTripAndDamage) {
    QLMGoogleCloudArchiveData doc;
    doc.Set("player", 3, "abc \"quoted\" 中文");
    doc.Set("coins", -2, "");
    EXPECT_EQ(QLMGoogleCloudArchiveData::Parse(doc.ToJson()).ToJson(), doc.ToJson());
    for (const char* bad : {"{}", "[1]", R"([{"version":1}])", R"([{"key":"a","version":"x"}])", R"([{"key":"a","data":5}])"})
        EXPECT_THROW(QLMGoogleCloudArchiveData::Parse(bad), std::runtime_error) << bad;
}

using ArchiveOverTheChannelTest = GoogleChannelFixture;

TEST_F(ArchiveOverTheChannelTest, ReadsAndWritesTravelAsHostMessages) {
    std::vector<CloudArchiveGetDateResult> got;
    int syncEnds = 0;
    const int sub = NimboSdk::OnCloudArchiveSyncEndEvent.Add([&] { ++syncEnds; });
    Sdk()->CloudArchive_SetData("player", 7, "lvl7");
    Sdk()->CloudArchive_GetData("player", [&](const CloudArchiveGetDateResult& r) { got.push_back(r); }, nullptr);
    EXPECT_EQ(host->Count("loadSnapshot"), 1);
    EXPECT_TRUE(host->saves.empty());
    Message("OnGameResult", R"({"type":2,"state":true,"data":""})");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Version, 7);
    EXPECT_EQ(got[0].Content, "lvl7");
    ASSERT_EQ(host->saves.size(), 1u);
    EXPECT_EQ(host->saves[0], R"([{"key":"player","version":7,"data":"lvl7"}])");
    Message("OnGameResult", R"({"type":1,"state":"true","data":"ok"})");
    EXPECT_EQ(syncEnds, 1);
    NimboSdk::OnCloudArchiveSyncEndEvent.Remove(sub);
}

TEST_F(ArchiveOverTheChannelTest, AnUnreadableLoadAnswerFailsTheWaitingReaders) {
    std::vector<std::string> fails;
    Sdk()->CloudArchive_GetKeys(nullptr, [&](const std::string& m) { fails.push_back(m); });
    Message("OnGameResult", R"({"type":2,"state":"maybe"})");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_TRUE(Warned("host message OnGameResult does not parse"));
}

}  // namespace
}  // namespace Nimbo::test
