/*
 * Tests the journal of preference commits from two sides: through PrefStore, which fills it while
 * saving, and directly through CommitJournal, whose bytes are then cut or altered and read back. A
 * commit leaves one entry with its changes when it begins and another when it has landed, so a
 * reader can tell a finished commit from an interrupted one. The fixture gives each test a fresh
 * folder and a closed store, because the store is shared by the whole process.
 */
#include "platform/prefs/CommitJournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace nl {
namespace {

namespace fs = std::filesystem;
using Kind = CommitJournal::Change::Kind;

class CommitJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        char pattern[] = "/tmp/nl_journal_XXXXXX";
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array.
        dir = mkdtemp(pattern);
        journal = dir + "/commits.journal";
        PrefStore::Close();
    }
    void TearDown() override {
        // The static store outlives the fixture, so it lets go of the journal and closes before
        // their folder is deleted.
        PrefStore::SetCommitJournal("");
        PrefStore::Close();
        fs::remove_all(dir);
        Log::SetEcho(true);
    }
    std::string dir, journal;
};

TEST_F(CommitJournalTest, EveryCommitOfTheFileIsJournaledWithItsChanges) {
    ASSERT_TRUE(PrefStore::SetCommitJournal(journal));
    PrefStore::Open(dir);
    // Texts with the journal's own separators in them.
    const std::string record = "{\"coin\": 70,\n \"name\": \"a b\"} 12 ";
    PrefStore::SetString("PLAYER", record);
    PrefStore::SetInt("level", -4);
    PrefStore::Save();
    PrefStore::Save();  // nothing changed: no commit
    // The inner Save and EndBatch together yield a single commit holding both changes.
    PrefStore::BeginBatch();
    PrefStore::DeleteKey("level");
    PrefStore::SetString("", "");
    PrefStore::Save();
    PrefStore::EndBatch();

    // Starts at -1 so that the 0 expected below must have been written by Read.
    int cut = -1;
    const auto commits = CommitJournal::Read(journal, &cut);
    EXPECT_EQ(cut, 0);
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_TRUE(commits[0].landed && commits[1].landed);
    EXPECT_LT(commits[0].seq, commits[1].seq);
    ASSERT_EQ(commits[0].changes.size(), 2u);
    EXPECT_EQ(commits[0].changes[0].kind, Kind::SetText);
    EXPECT_EQ(commits[0].changes[0].key, "PLAYER");
    EXPECT_EQ(commits[0].changes[0].text, record);
    EXPECT_EQ(commits[0].changes[1].kind, Kind::SetInt);
    EXPECT_EQ(commits[0].changes[1].number, -4);
    ASSERT_EQ(commits[1].changes.size(), 2u);
    EXPECT_EQ(commits[1].changes[0].kind, Kind::Delete);
    EXPECT_EQ(commits[1].changes[0].key, "level");
    EXPECT_EQ(commits[1].changes[1].key, "");

    // A store in memory has nothing durable to journal.
    PrefStore::Close();
    // With the old journal gone, any commit read below could only come from the Save that follows.
    fs::remove(journal);
    PrefStore::SetInt("x", 1);
    PrefStore::Save();
    EXPECT_TRUE(CommitJournal::Read(journal).empty());
}

TEST_F(CommitJournalTest, AJournalCutAnywhereNeverClaimsMoreThanWasWritten) {
    // Two commits, the file's size noted after each entry: (commits begun, landed) at each size.
    struct Mark {
        size_t size;
        size_t begun, landed;
    };
    std::vector<Mark> marks{{0, 0, 0}};
    {
        CommitJournal j;
        ASSERT_TRUE(j.Open(journal));
        // The sizes mark entry boundaries only because each call has put its whole entry in the
        // file by the time it returns.
        auto mark = [&](size_t begun, size_t landed) { marks.push_back({fs::file_size(journal), begun, landed}); };
        j.Begin(1, {{Kind::SetText, "PLAYER", 0, "first"}});
        mark(1, 0);
        j.Landed(1);
        mark(1, 1);
        j.Begin(2, {{Kind::SetText, "PLAYER", 0, "second\nrecord"}, {Kind::SetInt, "n", 7, ""}});
        mark(2, 1);
        j.Landed(2);
        mark(2, 2);
    }
    std::ifstream in(journal, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto full = CommitJournal::Read(journal);
    ASSERT_EQ(full.size(), 2u);
    // The journal as a kill may leave it, at every length: the whole entries before the cut and
    // nothing of the cut one.
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << whole.substr(0, length);
        Mark m = marks[0];
        // Sizes ascend, so the last mark that fits wins: a length between marks[1] and marks[2]
        // expects one commit begun, none landed, and a cut tail.
        for (const Mark& k : marks)
            if (k.size <= length) m = k;
        int cut = -1;
        const auto commits = CommitJournal::Read(journal, &cut);
        EXPECT_EQ(cut, m.size == length ? 0 : 1);
        ASSERT_EQ(commits.size(), m.begun);
        for (size_t i = 0; i < commits.size(); ++i) {
            EXPECT_EQ(commits[i].seq, full[i].seq);
            ASSERT_EQ(commits[i].changes.size(), full[i].changes.size());
            EXPECT_EQ(commits[i].changes.back().text, full[i].changes.back().text);
            // Commits land in order here, so a count suffices: with begun 2 and landed 1, only
            // index 0 has landed.
            EXPECT_EQ(commits[i].landed, i < m.landed);
        }
    }
    // A changed byte is caught by the checksum: the journal ends before that entry.
    std::string flipped = whole;
    // The last entry starts at marks[3].size, so this damages the second commit's landing: both
    // commits are still read, but the second counts as not landed.
    flipped[marks[3].size + 8] ^= 1;
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << flipped;
    int cut = 0;
    const auto commits = CommitJournal::Read(journal, &cut);
    EXPECT_EQ(cut, 1);
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_FALSE(commits[1].landed);
}

}  // namespace
}  // namespace nl
