// The store on a device that fails: a full disk, I/O errors and a read-only folder, injected
// through an SQLite VFS that wraps the system's own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// DiskFull fails writes and truncates but lets a sync through; IoError fails the sync as well.
// ReadOnlyFolder refuses writes, truncates, deletes and new files, and turns a read-write open
// into a read-only one. Reads reach the real file in each mode.
enum class Fault { None, DiskFull, IoError, ReadOnlyFolder };
// Loaded anew at each callback, so a test can switch it while a connection is open and the next
// call on that file already feels it. Atomic, so a callback on another thread reads it without a
// data race.
std::atomic<Fault> fault{Fault::None};
// The VFS that was the default before the shim. Non-null also means that the shim is installed.
sqlite3_vfs* realVfs = nullptr;

// SQLite allocates szOsFile bytes for a file and knows just the sqlite3_file at the front, so
// `base` has to stay the first member for the casts to hold. `real` points further into the same
// block and is never freed on its own.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// SQLITE_OK is 0, so callers can write `if (int rc = ...)` and go on to the real file when nothing
// is injected. The caller passes the I/O code of its own operation: a failing write gives
// SQLITE_IOERR_WRITE, a failing truncate SQLITE_IOERR_TRUNCATE.
int WriteFault(int ioerr) {
    switch (fault.load()) {
        case Fault::DiskFull: return SQLITE_FULL;
        case Fault::IoError: return ioerr;
        case Fault::ReadOnlyFolder: return SQLITE_READONLY;
        default: return SQLITE_OK;
    }
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (int rc = WriteFault(SQLITE_IOERR_WRITE)) return rc;
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int rc = WriteFault(SQLITE_IOERR_TRUNCATE)) return rc;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
// Does not use WriteFault, because a full disk or a read-only folder shows at the write and not at
// the sync.
int Sync(sqlite3_file* f, int flags) {
    if (fault == Fault::IoError) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The shared-memory calls carry the index of the write-ahead log. SQLite needs them for WAL mode
// with several connections, and they are forwarded whatever the fault is.
int ShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), i, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }

// Version 2 ends at xShmUnmap. The two null entries are the memory-mapping calls of version 3,
// which SQLite does not use at this version, so file content passes through Read and Write.
const sqlite3_io_methods kMethods = {2,       Close,    Read,       Write,   Truncate, Sync,     FileSize,
                                     Lock,    Unlock,   CheckLock,  Control, SectorSize, Device, ShmMap,
                                     ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr};

// The real VFS is handed on as the first argument in place of the shim, since its functions expect
// their own object.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // The real file's storage begins at the first byte after this struct; InstallShim asks for
    // room for both.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // file is open.
    shim->base.pMethods = nullptr;
    // A missing prefs.db-wal ends here with SQLITE_CANTOPEN, while an existing prefs.db goes on to
    // the flag change below. SQLite passes a null name for temporary files, and fs::exists must
    // not get one.
    if (fault == Fault::ReadOnlyFolder && name && !(flags & SQLITE_OPEN_MAIN_DB && fs::exists(name))) {
        // Nothing new can be made in a read-only folder, and what exists opens for reading only.
        if (!fs::exists(name)) return SQLITE_CANTOPEN;
    }
    if (fault == Fault::ReadOnlyFolder && (flags & SQLITE_OPEN_READWRITE)) {
        // CREATE has to go together with READWRITE, as SQLite allows it only beside that flag. A
        // main database asked for with 0x106 (READWRITE, CREATE, MAIN_DB) is opened with 0x101
        // (READONLY, MAIN_DB).
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    if (rc == SQLITE_OK) shim->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int sync) {
    if (fault == Fault::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
    return realVfs->xDelete(realVfs, name, sync);
}
// Not faulted: SQLite gets the folder's actual state here, and the refusal comes later from Open,
// Write or Delete.
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int FullPath(sqlite3_vfs*, const char* name, int n, char* out) { return realVfs->xFullPathname(realVfs, name, n, out); }
int Randomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int Sleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return realVfs->xCurrentTime(realVfs, t); }
int LastError(sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError ? realVfs->xGetLastError(realVfs, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return realVfs->xCurrentTimeInt64(realVfs, t); }

// Static, because SQLite keeps the pointer in its list of VFSes after registration.
sqlite3_vfs shimVfs;

/// Makes the failing VFS the default for every connection the store opens.
void InstallShim() {
    // A second lookup would find the shim itself, by then the default, and each forwarded call
    // would call itself without end.
    if (realVfs) return;
    realVfs = sqlite3_vfs_find(nullptr);
    shimVfs = sqlite3_vfs{};
    // Version 2 is what makes SQLite look at xCurrentTimeInt64.
    shimVfs.iVersion = 2;
    // One allocation holds the shim's struct followed by the real VFS's own file struct.
    shimVfs.szOsFile = int(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.mxPathname = realVfs->mxPathname;
    shimVfs.zName = "nl-faults";
    shimVfs.xOpen = Open;
    shimVfs.xDelete = Delete;
    shimVfs.xAccess = Access;
    shimVfs.xFullPathname = FullPath;
    shimVfs.xRandomness = Randomness;
    shimVfs.xSleep = Sleep;
    shimVfs.xCurrentTime = CurrentTime;
    shimVfs.xGetLastError = LastError;
    shimVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so a connection opened without a VFS name passes through the
    // shim, the tests' own readers included.
    sqlite3_vfs_register(&shimVfs, 1);
}

// The store is static and the shim stays registered once installed, so each test starts and ends
// with no fault and a closed store, in a temporary folder of its own.
class PrefStoreFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // A connection picks its VFS when it opens, so this has to come before a test opens the
        // store.
        InstallShim();
        fault = Fault::None;
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X's.
        char pattern[] = "/tmp/nl_prefs_faults_XXXXXX";
        dir = mkdtemp(pattern);
        PrefStore::Close();
    }
    void TearDown() override {
        // Cleared before Close, so that closing meets a working device, and the folder goes once
        // the store has let go of its files.
        fault = Fault::None;
        PrefStore::Close();
        fs::remove_all(dir);
    }
    /// Nothing but the store's own files: no copy moved aside.
    bool NothingMovedAside() const {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("corrupt") != std::string::npos) return false;
        return true;
    }
    std::string dir;
};

// Each case has three runs: a healthy one that saves a baseline, one with the fault, and a healthy
// one that must find the baseline again.
TEST_F(PrefStoreFaultsTest, AFailingDeviceKeepsTheSaveAndTheNextStartUsesTheFileAgain) {
    struct Case {
        const char* what;
        Fault fault;
        bool atStart;  // the fault is there before the store opens (else it comes during the run)
    };
    const Case cases[] = {
        {"disk full during the run", Fault::DiskFull, false}, {"disk full at start", Fault::DiskFull, true},
        {"I/O error during the run", Fault::IoError, false},  {"I/O error at start", Fault::IoError, true},
        {"read-only folder", Fault::ReadOnlyFolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fault = Fault::None;
        // The round before leaves the store open on this folder, so it is closed before its files
        // are removed.
        PrefStore::Close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(PrefStore::Open(dir));
        PrefStore::SetString("PLAYER", "saved progress");
        PrefStore::SetInt("first_Game", 1);
        PrefStore::Save();
        PrefStore::Close();

        // Begins after the baseline run, so the messages checked below come from the faulty run
        // onwards.
        LogCapture log;
        if (c.atStart) fault = c.fault;
        // The result is not checked: whatever Open reports, the game must be able to go on with
        // its values.
        PrefStore::Open(dir);
        fault = c.fault;
        // The saved values are there for the run, and new ones are kept in memory.
        EXPECT_EQ(PrefStore::GetString("PLAYER"), "saved progress");
        PrefStore::SetString("PLAYER", "this run");
        PrefStore::Save();
        // A second change and save, made after the store has met the fault, shows that it goes on
        // taking values.
        PrefStore::SetInt("coin", 7);
        PrefStore::Save();
        EXPECT_EQ(PrefStore::GetString("PLAYER"), "this run");
        EXPECT_EQ(PrefStore::GetInt("coin"), 7);
        EXPECT_EQ(PrefStore::GetInt("first_Game"), 1);
        EXPECT_NE(PrefStore::CurrentMode(), PrefStore::Mode::File);
        EXPECT_TRUE(log.Contains("tries the file again at the next start"));
        // A device error must not be taken for a damaged file, which would move a good save aside.
        EXPECT_FALSE(log.Contains("damaged"));
        // Closed with the fault still on, so "this run" and the coins cannot reach the file and
        // the next start sees the baseline.
        PrefStore::Close();

        // The device is well again: the next start opens the file with the last real save.
        fault = Fault::None;
        ASSERT_TRUE(PrefStore::Open(dir));
        EXPECT_EQ(PrefStore::CurrentMode(), PrefStore::Mode::File);
        EXPECT_EQ(PrefStore::GetString("PLAYER"), "saved progress");
        EXPECT_TRUE(NothingMovedAside());
    }
}

TEST_F(PrefStoreFaultsTest, AGroupOfSavesReachesTheDiskAsOneCommit) {
    ASSERT_TRUE(PrefStore::Open(dir));
    // Reads through a connection of its own, which sees committed data only.
    auto outside = [&](const char* key) {
        sqlite3* db = nullptr;
        sqlite3_open_v2((dir + "/prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_TRANSIENT);
        std::string value = "<absent>";
        // The text belongs to the statement, so it is copied before sqlite3_finalize.
        if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    };
    PrefStore::BeginBatch();
    PrefStore::SetString("coin", "paid");
    PrefStore::Save();
    PrefStore::BeginBatch();  // nested
    PrefStore::SetString("level", "moved on");
    PrefStore::Save();
    // Ends the inner batch only. Both saves stay invisible outside until the outer batch ends too.
    PrefStore::EndBatch();
    EXPECT_EQ(outside("coin"), "<absent>");
    EXPECT_EQ(outside("level"), "<absent>");
    PrefStore::EndBatch();
    EXPECT_EQ(outside("coin"), "paid");
    EXPECT_EQ(outside("level"), "moved on");
}

TEST_F(PrefStoreFaultsTest, TheWriteAheadLogStaysSmall) {
    ASSERT_TRUE(PrefStore::Open(dir));
    // 3000 saves of about 12 kB write some 36 MB, so the log stays under the limit of 1,048,576
    // bytes only if its space is used again. The appended number makes each value differ from the
    // one before.
    const std::string record(12000, 'x');
    for (int i = 0; i < 3000; ++i) {
        PrefStore::SetString("PLAYER", record + std::to_string(i));
        PrefStore::Save();
    }
    // Measured while the store is open, since SQLite normally removes the log when the last
    // connection closes.
    EXPECT_LT(fs::file_size(dir + "/prefs.db-wal"), 1u << 20);
    PrefStore::Close();
    EXPECT_FALSE(fs::exists(dir + "/prefs.db-wal") && fs::file_size(dir + "/prefs.db-wal") > 0);
}

}  // namespace
}  // namespace nl
