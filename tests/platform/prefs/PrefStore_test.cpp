/*
 * Drives a process-wide key-value store through its two modes: plain memory until Open succeeds,
 * then an SQLite file named prefs.db in the given folder. Since the store is static, the fixture
 * closes it around each test and supplies a new temporary folder. Writes go in through the store's
 * setters, and Save is what makes them visible to a second SQLite connection, which the tests use
 * to check the file itself. The later tests hand Open a bad file or a bad folder and check that
 * the store still works afterwards.
 */
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // mkdtemp overwrites the X's in place, so this has to be a writable array; dir then keeps
        // its own copy of the finished name.
        char pattern[] = "/tmp/nl_prefs_XXXXXX";
        dir = mkdtemp(pattern);
        // Drops whatever an earlier test left in the static store, so the test begins with empty
        // memory.
        PrefStore::Close();
    }
    void TearDown() override {
        // Close comes before the deletion, so the store is finished with the database when its
        // folder goes.
        PrefStore::Close();
        fs::remove_all(dir);
        Log::SetEcho(true);
    }
    std::string DbPath() const { return (fs::path(dir) / "prefs.db").string(); }

    // Reads `key` through a separate connection, as another process (or the next run) would.
    std::string ReadFromOutside(const std::string& key) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // quote() renders the value as an SQL literal, which exposes the stored type: text comes
        // back as 'abc' with its quotes, an integer as a bare 3.
        sqlite3_prepare_v2(db, "SELECT quote(value) FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // Stored text would arrive inside quotes, so this marker cannot be mistaken for a value.
        std::string value = "<absent>";
        // The text belongs to the statement and dies with it, so it is copied into the string
        // before the finalize below.
        if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The statement must go first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    }

    // Finds the files that Open has moved aside. A write-ahead log moved along with its database
    // is skipped, so one damaged database counts as one copy.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
                !entry.path().string().ends_with("-wal"))
                found.push_back(entry.path());
        return found;
    }

    std::string dir;
};

TEST_F(PrefStoreTest, WorksInMemoryWithoutOpen) {
    EXPECT_FALSE(PrefStore::HasKey("first_Game"));
    // The default of -1 shows that the key is missing, which a stored 0 could not be confused
    // with.
    EXPECT_EQ(PrefStore::GetInt("first_Game", -1), -1);
    PrefStore::SetInt("first_Game", 1);
    PrefStore::SetString("PLAYER", "{\"gem\":100}");
    EXPECT_TRUE(PrefStore::HasKey("first_Game"));
    EXPECT_EQ(PrefStore::GetInt("first_Game"), 1);
    EXPECT_EQ(PrefStore::GetString("PLAYER"), "{\"gem\":100}");
    EXPECT_EQ(PrefStore::Path(), "");

    PrefStore::DeleteKey("first_Game");
    EXPECT_FALSE(PrefStore::HasKey("first_Game"));
    PrefStore::DeleteAll();
    EXPECT_FALSE(PrefStore::HasKey("PLAYER"));
}

TEST_F(PrefStoreTest, ValuesKeepTheirTypeAcrossReopen) {
    ASSERT_TRUE(PrefStore::Open(dir));
    EXPECT_EQ(PrefStore::Path(), DbPath());
    // The quote would end an SQL string if the key were pasted into a statement. Getting its value
    // back after the reopen, along with the other rows, shows that the key is handled as plain
    // data.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    PrefStore::SetInt("first_firebase", 1);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit in an int
    // before the minus is applied.
    PrefStore::SetInt("negative", -2147483647 - 1);
    PrefStore::SetString("COMMON", "读取 Common_Data");
    PrefStore::SetString("empty", "");
    PrefStore::SetString(hostileKey, "still a value");
    PrefStore::SetString("turns_int", "text");
    PrefStore::SetInt("turns_int", 7);  // replacing changes the type
    PrefStore::Save();
    PrefStore::Close();
    EXPECT_FALSE(PrefStore::HasKey("first_firebase"));  // closed: back to an empty memory store

    ASSERT_TRUE(PrefStore::Open(dir));
    EXPECT_EQ(PrefStore::GetInt("first_firebase"), 1);
    EXPECT_EQ(PrefStore::GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(PrefStore::GetString("COMMON"), "读取 Common_Data");
    EXPECT_TRUE(PrefStore::HasKey("empty"));
    // An empty string is a value like any other: the default must not replace it.
    EXPECT_EQ(PrefStore::GetString("empty", "default"), "");
    EXPECT_EQ(PrefStore::GetString(hostileKey), "still a value");
    EXPECT_EQ(PrefStore::GetInt("turns_int"), 7);
    // Read as the other type: the caller's default.
    EXPECT_EQ(PrefStore::GetInt("COMMON", 42), 42);
    EXPECT_EQ(PrefStore::GetString("first_firebase", "none"), "none");
}

TEST_F(PrefStoreTest, SaveMakesChangesDurableInAWalDatabase) {
    ASSERT_TRUE(PrefStore::Open(dir));
    PrefStore::SetString("VER968f673a7801", "Ab3dE9xZ");
    // Another connection sees committed data alone, so the write is still pending inside the store
    // at this point.
    EXPECT_EQ(ReadFromOutside("VER968f673a7801"), "<absent>");  // not committed yet
    PrefStore::Save();
    EXPECT_EQ(ReadFromOutside("VER968f673a7801"), "'Ab3dE9xZ'");

    // A write and a deletion go into the same Save, and both must have reached the file
    // afterwards.
    PrefStore::SetInt("level", 3);
    PrefStore::DeleteKey("VER968f673a7801");
    PrefStore::Save();
    EXPECT_EQ(ReadFromOutside("level"), "3");  // stored as an integer, not text
    EXPECT_EQ(ReadFromOutside("VER968f673a7801"), "<absent>");

    sqlite3* db = nullptr;
    sqlite3_open(DbPath().c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    // WAL mode is recorded in the database file, so a new connection reports what the store chose.
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PrefStoreTest, ADamagedFileIsMovedAsideAndTheGameStartsEmpty) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        // Cases that give no third field expect this general wording in the log.
        const char* said = "is damaged";
    };
    const Case cases[] = {
        {"not a database", [](const std::string& path) {
             // 4096 filler bytes and 7 more, without the header that an SQLite file starts with.
             std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a') << "garbage";
         }},
        {"a database without the prefs layout", [](const std::string& path) {
             // A valid database whose prefs table has a name column but neither key nor value.
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        // Another program's database: it is not added to, but said and kept aside.
        {"a database of something else", [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // The expected message lists scores before users, so the names are not reported in
             // the order of creation.
             sqlite3_exec(db, "CREATE TABLE users(id); CREATE TABLE scores(v); INSERT INTO scores VALUES(7)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }, "is damaged (a database of something else: it has no prefs table (it has scores, users))"},
        {"an empty file", [](const std::string& path) { std::ofstream(path, std::ios::binary); },
         "is empty (0 bytes): it holds no saved progress; moved it to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round ends with the store open on this path. It is closed, and that round's
        // copies are removed, so that exactly one copy can be expected below.
        PrefStore::Close();
        for (const auto& copy : CorruptCopies()) fs::remove(copy);
        fs::remove(DbPath());
        c.make(DbPath());
        std::ifstream in(DbPath(), std::ios::binary);
        // The bytes are read before Open, which moves the file away.
        const std::string original((std::istreambuf_iterator<char>(in)), {});

        LogCapture log;
        // Damage is not a failure for the caller: Open still returns true, with an empty store in
        // place of the old one.
        EXPECT_TRUE(PrefStore::Open(dir));
        EXPECT_TRUE(log.Contains(c.said));
        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        std::ifstream aside(copies[0], std::ios::binary);
        EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(aside)), {}) == original);  // moved as it was

        EXPECT_FALSE(PrefStore::HasKey("PLAYER"));
        PrefStore::SetString("PLAYER", "fresh");
        PrefStore::Save();
        PrefStore::Close();
        // A second Open finds the replacement file usable and keeps its contents.
        ASSERT_TRUE(PrefStore::Open(dir));
        EXPECT_EQ(PrefStore::GetString("PLAYER"), "fresh");
    }
}

TEST_F(PrefStoreTest, AnUnusableFolderFallsBackToMemory) {
    // A regular file stands where the folder should be, so no database can be created beneath it.
    const std::string blocker = (fs::path(dir) / "not_a_folder").string();
    std::ofstream(blocker) << "x";
    LogCapture log;
    EXPECT_FALSE(PrefStore::Open(blocker));
    EXPECT_TRUE(log.Contains("stay in memory"));
    PrefStore::SetInt("coin", 5);
    EXPECT_EQ(PrefStore::GetInt("coin"), 5);
    // With no file behind the store, Save has nothing to write to and must simply return.
    PrefStore::Save();
}

}  // namespace
}  // namespace nl
