/*
 * Tests the package updater from compare text to files on disk. The first tests parse compare
 * texts directly; the others run whole checks against a loopback server whose answers come from
 * maps in the fixture. A test publishes packages, may arrange failures by name, runs a check by
 * stepping frames, and then looks at the result, the progress lines, the request counts and the
 * folder contents. The server handler and the test share the failure and hit counts, which is why
 * the handler works under a mutex.
 */
#include "content/ABUpdateMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>

#include "content/FileStreamIO_Static.h"
#include "content/WebTestSupport.h"
#include "platform/core/Log.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/Md5.h"
#include "platform/net/TempDir.h"

namespace nl {
namespace {

using test::TempDir;

// An entry is name, size in bytes and digest, split by single spaces, and entries are split by a
// bar.
TEST(ABUpdateMgrCompareText, ParsesEntries) {
    std::map<std::string, ABInfo> dic;
    ASSERT_TRUE(ABUpdateMgr::GetRemoteABCompareFileInfo("a 1024 d1|b 20 d2", dic));
    EXPECT_EQ(dic, (std::map<std::string, ABInfo>{{"a", {"a", 1024, "d1"}}, {"b", {"b", 20, "d2"}}}));
    // A trailing line break (as editors leave one) is not part of the last digest.
    ASSERT_TRUE(ABUpdateMgr::GetRemoteABCompareFileInfo("ui.ab 5 9e107d9d372bb6826bd81d3542a419d6\n", dic));
    EXPECT_EQ(dic.at("ui.ab").md5, "9e107d9d372bb6826bd81d3542a419d6");
    // The count is 1 and not 3: a successful parse replaces what the map held.
    EXPECT_EQ(dic.size(), 1u);
}

TEST(ABUpdateMgrCompareText, RejectsMalformedTextsAndUnsafeNames) {
    const char* bad[] = {
        "",                     // empty
        "  \n",                 // nothing but white space
        "a 1",                  // two fields
        "a 1 d1 extra",         // four fields
        "a  1 d1",              // a double space leaves an empty field
        "a 1 d1|",              // separator after the last entry
        "a x d1",               // size not a number
        "a -5 d1",              // negative size
        "a 99999999999999999999 d1",  // size out of range
        "a 1 d1|a 2 d2",        // name listed twice
        "../x 1 d1",            // leaves the folder
        "/etc/x 1 d1",          // absolute
        "a/b 1 d1",             // sub-folder
        "a\\b 1 d1",            // Windows separator
        "a\tb 1 d1",            // control character
        "ABCompareInfo.txt 1 d1",  // the compare file itself
    };
    // Holds one entry beforehand, so a parser that cleared or partly filled the map before failing
    // would be noticed.
    std::map<std::string, ABInfo> dic{{"keep", {"keep", 1, "k"}}};
    LogCapture log;
    for (const char* text : bad) {
        EXPECT_FALSE(ABUpdateMgr::GetRemoteABCompareFileInfo(text, dic)) << text;
        EXPECT_EQ(dic.size(), 1u) << "a failed parse leaves the map as it was: " << text;
    }
    // Each of the 16 texts must log exactly one line, so no rejection is silent and none is
    // reported twice.
    EXPECT_EQ(log.Count("ABUpdateMgr: "), int(std::size(bad)));
}

// A package server on loopback serving /testAB/Android/<name> from memory, with per-file
// failures, and a persistent and a streaming-assets folder inside one temporary folder.
class ABUpdateMgrTest : public ::testing::Test {
public:
    void SetUp() override {
        // The handler runs on the server's own threads. Its order matters: a request is counted
        // first, so failed ones count too, then the arranged failures are tried, and only then is
        // the file served.
        server.http.Get(R"(/testAB/Android/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            std::lock_guard lock(mutex);
            ++hits[name];
            // With a value of 1 the first request gets status 500 and the second goes on to the
            // file.
            if (failFirst[name] > 0) {
                --failFirst[name];
                res.status = 500;
                return;
            }
            if (cut.count(name)) {  // declares the full size, sends half and closes
                size_t size = files[name].size();
                res.set_content_provider(size, "application/octet-stream",
                                         [size](size_t offset, size_t, httplib::DataSink& sink) {
                                             // For a 14-byte file the first call sends 7 bytes;
                                             // the next call starts at offset 7 and returns false,
                                             // which ends the body 7 bytes short of the declared
                                             // length.
                                             if (offset >= size / 2) return false;
                                             std::string half(size / 2, 'h');
                                             sink.write(half.data(), half.size());
                                             return true;
                                         });
                return;
            }
            if (stall.count(name)) {  // sends half and then nothing more
                size_t size = files[name].size();
                res.set_content_provider(size, "application/octet-stream",
                                         [this, size](size_t offset, size_t, httplib::DataSink& sink) {
                                             // The same half body as above, but the connection is
                                             // held without data before it ends, so the client has
                                             // to give up by its own stall limit.
                                             if (offset >= size / 2) {
                                                 server.Nap(20);
                                                 return false;
                                             }
                                             std::string half(size / 2, 'h');
                                             sink.write(half.data(), half.size());
                                             return true;
                                         });
                return;
            }
            auto it = files.find(name);
            if (it == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        server.Start();
        // Only the streaming folder is made here. The data folder is left out on purpose, so tests
        // that place files in it first have to create it, and the others show that a check works
        // without it.
        std::filesystem::create_directory(streaming);
        mgr = &ABUpdateMgr::Instance();
        // The updater is a singleton that outlives the test, so it has to be pointed at this
        // test's server and folders each time.
        mgr->serverIP = server.Url("");
        mgr->platformName = "Android";
        mgr->persistentDataPath = data;
        mgr->streamingAssetsPath = streaming;
    }

    // The size and digest are computed from the given bytes: "a" with "package a" gives name a,
    // size 9 and the MD5 of those nine bytes.
    static std::string Entry(const std::string& name, const std::string& bytes) {
        return name + " " + std::to_string(bytes.size()) + " " + Md5::OfBytes(bytes);
    }
    // Serves the packages and a compare file listing them.
    void Publish(const std::map<std::string, std::string>& packages) {
        // The map is walked in name order, so the entries are listed alphabetically. Packages
        // published earlier stay in files but drop out of the compare text.
        std::string compare;
        for (auto& [name, bytes] : packages) {
            compare += (compare.empty() ? "" : "|") + Entry(name, bytes);
            files[name] = bytes;
        }
        files["ABCompareInfo.txt"] = compare;
    }
    int Hits(const std::string& name) {
        // The server threads write the counts, so reading them needs the lock as well. A name that
        // was not requested reads as 0.
        std::lock_guard lock(mutex);
        return hits[name];
    }

    struct Outcome {
        bool finished = false;
        bool ok = false;
        std::vector<std::string> info;
    };
    // Runs one whole check. The callbacks write to a local by reference, so frames are stepped
    // until the finish callback has come and only then is the result returned.
    Outcome Check() {
        Outcome out;
        mgr->CheckUpdate([&](bool ok) { out.finished = true, out.ok = ok; },
                         [&](const std::string& line) { out.info.push_back(line); });
        EXPECT_TRUE(test::RunFramesUntil(h, [&] { return out.finished; }));
        return out;
    }
    std::string Data(const std::string& name) { return TempDir::Read(data + "/" + name); }
    bool HasData(const std::string& name) { return FileStreamIO_Static::IsExistsFlie(data, name); }

    Harness h;
    test::LoopbackServer server;
    TempDir outer;
    std::string data = outer.File("data");
    std::string streaming = outer.File("streaming");
    ABUpdateMgr* mgr = nullptr;
    std::mutex mutex;
    std::map<std::string, std::string> files;  // set before a check runs
    std::map<std::string, int> failFirst;      // 500 for the first N requests of a name
    std::set<std::string> cut;                 // names whose body breaks off
    std::set<std::string> stall;               // names whose body stops coming
    std::map<std::string, int> hits;
};

TEST_F(ABUpdateMgrTest, NoLocalCompareFileDownloadsEverything) {
    Publish({{"a", "package a"}, {"b", "package b"}});
    Outcome out = Check();
    EXPECT_TRUE(out.ok);
    // Two status texts come first, then one line per stored package: its running number, the total
    // and the name.
    EXPECT_EQ(out.info, (std::vector<std::string>{"开始更新资源", "对比文件下载结束", "1/2/a", "2/2/b"}));
    EXPECT_EQ(Data("a"), "package a");
    EXPECT_EQ(Data("b"), "package b");
    EXPECT_EQ(Data("ABCompareInfo.txt"), files["ABCompareInfo.txt"]);
    // The downloaded compare text stays under its temporary name too, beside the copy that becomes
    // the local compare file.
    EXPECT_EQ(Data("ABCompareInfo_TMP.txt"), files["ABCompareInfo.txt"]);
    EXPECT_EQ(mgr->remoteABInfo.size(), 2u);
    EXPECT_TRUE(mgr->downLoadList.empty());

    // A second check finds everything current and downloads nothing.
    Outcome again = Check();
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.info, (std::vector<std::string>{"开始更新资源", "对比文件下载结束"}));
    EXPECT_EQ(Hits("a"), 1);
}

TEST_F(ABUpdateMgrTest, ChangedUnchangedAndRemovedPackages) {
    std::filesystem::create_directory(data);
    // Sets up one package for each case: "changed" has a new digest on the server, "same" matches,
    // "gone" is no longer listed, and "added" exists on the server only.
    FileStreamIO_Static::WriteData(data, "ABCompareInfo.txt",
                                   Entry("changed", "old") + "|" + Entry("same", "same") + "|" + Entry("gone", "gone"));
    FileStreamIO_Static::WriteData(data, "changed", std::string("old"));
    FileStreamIO_Static::WriteData(data, "same", std::string("same"));
    FileStreamIO_Static::WriteData(data, "gone", std::string("gone"));
    Publish({{"changed", "new"}, {"same", "same"}, {"added", "added"}});

    Outcome out = Check();
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(Data("changed"), "new");
    // An equal digest with the file in place must cause no request at all.
    EXPECT_EQ(Hits("same"), 0);
    EXPECT_EQ(Data("same"), "same");
    EXPECT_FALSE(HasData("gone"));
    EXPECT_EQ(Data("added"), "added");
    EXPECT_EQ(Data("ABCompareInfo.txt"), files["ABCompareInfo.txt"]);
    EXPECT_EQ(out.info.size(), 4u);  // two status texts, two progress lines
}

TEST_F(ABUpdateMgrTest, ShippedCompareFileAndPackagesInStreamingAssetsCount) {
    // With no compare file in the data folder, the one in the streaming folder is the local list,
    // and the package beside it counts as present.
    FileStreamIO_Static::WriteData(streaming, "ABCompareInfo.txt", Entry("shipped", "s1"));
    FileStreamIO_Static::WriteData(streaming, "shipped", std::string("s1"));
    Publish({{"shipped", "s1"}, {"extra", "e"}});
    Outcome out = Check();
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(Hits("shipped"), 0);
    EXPECT_EQ(Data("extra"), "e");
    // An unchanged entry whose file is nowhere is fetched again.
    Publish({{"shipped", "s1"}, {"extra", "e"}});
    // The first check left a compare file listing "extra" with the same digest, so only the
    // absence of the file itself can cause the second request.
    std::filesystem::remove(data + "/extra");
    EXPECT_TRUE(Check().ok);
    EXPECT_EQ(Hits("extra"), 2);
}

TEST_F(ABUpdateMgrTest, DownloadsSucceedingOnTheSecondPassCountOn) {
    Publish({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    failFirst["b"] = 1;
    failFirst["c"] = 1;
    LogCapture log;
    Outcome out = Check();
    EXPECT_TRUE(out.ok);
    // The first pass stores only "a"; "b" and "c" follow in the second. The running number carries
    // on from 1 instead of starting again.
    EXPECT_EQ(out.info, (std::vector<std::string>{"开始更新资源", "对比文件下载结束", "1/3/a", "2/3/b", "3/3/c"}));
    // A later pass asks only for what is still outstanding, so "a" is not fetched twice.
    EXPECT_EQ(Hits("a"), 1);
    EXPECT_EQ(Hits("b"), 2);
    EXPECT_TRUE(log.Contains("b下载失败HTTP error 500"));
}

TEST_F(ABUpdateMgrTest, CompareFileFailingFiveTimesEndsTheCheck) {
    Publish({{"a", "A"}});
    // More failures than the updater has tries, so the count of 5 below is its own limit and not
    // the server's.
    failFirst["ABCompareInfo.txt"] = 100;
    Outcome out = Check();
    EXPECT_FALSE(out.ok);
    // The second status text is absent because it is sent only once the compare file has arrived.
    EXPECT_EQ(out.info, std::vector<std::string>{"开始更新资源"});
    EXPECT_EQ(Hits("ABCompareInfo.txt"), 5);
    EXPECT_EQ(Hits("a"), 0);
    EXPECT_FALSE(HasData("ABCompareInfo_TMP.txt"));

    // Four failures and then an answer is still a success.
    failFirst["ABCompareInfo.txt"] = 4;
    EXPECT_TRUE(Check().ok);
}

TEST_F(ABUpdateMgrTest, PackagesThatNeverArriveKeepTheOldCompareFile) {
    // Each case breaks "b" in another way and expects the same end: five requests, a failed check,
    // and nothing of "b" on disk.
    struct Case { const char* what; std::function<void(ABUpdateMgrTest&)> breakIt; int hitsOfB; };
    const Case cases[] = {
        {"server error every time", [](ABUpdateMgrTest& t) { t.failFirst["b"] = 100; }, 5},
        {"server closes mid-body", [](ABUpdateMgrTest& t) { t.cut.insert("b"); }, 5},
        {"digest does not match", [](ABUpdateMgrTest& t) { t.files["b"] = "tampered"; }, 5},
        {"server stops sending mid-body", [](ABUpdateMgrTest& t) { t.stall.insert("b"); }, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left "a" and the temporary compare file behind; with those in place the
        // folder listing below would prove nothing.
        std::filesystem::remove_all(data);
        std::filesystem::create_directory(data);
        FileStreamIO_Static::WriteData(data, "ABCompareInfo.txt", std::string("old 1 x"));
        hits.clear(), failFirst.clear(), cut.clear(), stall.clear();
        // Kept short because the stalled case runs into this limit on each of its five tries.
        mgr->stallSeconds = 1;
        Publish({{"a", "A"}, {"b", "B-package-body"}});
        // Has to come after Publish: the digest case swaps the bytes of "b" once the compare text
        // already holds the digest of the right ones.
        c.breakIt(*this);
        Outcome out = Check();
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(Hits("b"), c.hitsOfB);
        EXPECT_EQ(Hits("a"), 1);
        // The package that did arrive is kept although the check as a whole failed.
        EXPECT_EQ(Data("a"), "A");
        EXPECT_FALSE(HasData("b"));
        // The old list stays until every package is in place, so it does not claim packages that
        // are not there.
        EXPECT_EQ(Data("ABCompareInfo.txt"), "old 1 x");
        std::vector<std::string> inData;
        for (auto& e : std::filesystem::directory_iterator(data)) inData.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted before comparing. The exact list
        // also shows that no partial download of "b" is left.
        std::sort(inData.begin(), inData.end());
        EXPECT_EQ(inData, (std::vector<std::string>{"ABCompareInfo.txt", "ABCompareInfo_TMP.txt", "a"}));
    }
}

TEST_F(ABUpdateMgrTest, HostileNamesAreRejectedWithNothingWrittenOrDeleted) {
    // Lies beside the data folder, exactly where "../victim" would lead from inside it.
    TempDir::Write(outer.File("victim"), "keep");
    const std::string hostile[] = {"../victim", outer.File("victim"), "a/b", "..\\victim", "x\x1b[2J"};
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        files.clear();
        // The bad name follows a good entry, and its size and digest are well formed. The name
        // alone can cause the rejection, and "fine" must not be fetched before the whole text has
        // been accepted.
        files["ABCompareInfo.txt"] = Entry("fine", "f") + "|" + name + " 4 " + Md5::OfBytes("evil");
        files["fine"] = "f";
        LogCapture log;
        Outcome out = Check();
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(log.Contains("not a plain file name"));
        EXPECT_EQ(Hits("fine"), 0);
        EXPECT_EQ(TempDir::Read(outer.File("victim")), "keep");
        std::vector<std::string> inData;
        for (auto& e : std::filesystem::directory_iterator(data)) inData.push_back(e.path().filename().string());
        // The compare text itself was downloaded, so its temporary file is the one thing in the
        // folder.
        EXPECT_EQ(inData, std::vector<std::string>{"ABCompareInfo_TMP.txt"});
    }
    std::vector<std::string> top = outer.List();
    EXPECT_EQ(top, (std::vector<std::string>{"data", "streaming", "victim"}));

    // The same holds for a damaged local compare file: nothing is deleted through it.
    FileStreamIO_Static::WriteData(data, "ABCompareInfo.txt", std::string("../victim 4 m"));
    Publish({{"fine", "f"}});
    LogCapture log;
    EXPECT_FALSE(Check().ok);
    EXPECT_TRUE(log.Contains("the local compare file"));
    EXPECT_EQ(TempDir::Read(outer.File("victim")), "keep");
    EXPECT_EQ(Hits("fine"), 0);
}

TEST_F(ABUpdateMgrTest, MalformedServerCompareTextEndsTheCheck) {
    // The first entry is valid and the second has a word for its size; one bad entry rejects the
    // whole text.
    files["ABCompareInfo.txt"] = "a 1 d1|b two d2";
    LogCapture log;
    Outcome out = Check();
    EXPECT_FALSE(out.ok);
    // Both status texts appear because the download succeeded and the failure came afterwards, in
    // parsing.
    EXPECT_EQ(out.info, (std::vector<std::string>{"开始更新资源", "对比文件下载结束"}));
    EXPECT_TRUE(log.Contains("compare entry 2 \"b two d2\" has a size that is not a whole number of bytes"));
    EXPECT_FALSE(HasData("ABCompareInfo.txt"));
}

TEST_F(ABUpdateMgrTest, OneCheckAtATime) {
    Publish({{"a", "A"}});
    // The second result starts as true, so finding it false proves that its callback ran.
    bool firstDone = false, firstOk = false, secondOk = true;
    mgr->CheckUpdate([&](bool ok) { firstDone = true, firstOk = ok; }, nullptr);
    EXPECT_TRUE(mgr->IsChecking());
    mgr->CheckUpdate([&](bool ok) { secondOk = ok; }, nullptr);
    // Checked before any frame is stepped: the refusal comes inside the second call, while the
    // first check carries on and succeeds.
    EXPECT_FALSE(secondOk);
    ASSERT_TRUE(test::RunFramesUntil(h, [&] { return firstDone; }));
    EXPECT_TRUE(firstOk);
    EXPECT_FALSE(mgr->IsChecking());
}

}  // namespace
}  // namespace nl
