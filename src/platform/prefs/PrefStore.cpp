#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/CommitJournal.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.db";
constexpr const char* kRetryNote = "; the game tries the file again at the next start";

// Why opening a file failed, and whether the file itself is to blame.
struct OpenFailure {
    int code = SQLITE_OK;
    std::string message;
    bool damaged = false;  // not a database, failed integrity check or wrong layout
};

// Failures of the device or the folder rather than of the file's content.
bool IsPassing(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_PROTOCOL: return true;
        default: return false;
    }
}

class Store {
public:
    ~Store() { CloseLocked(/*quiet=*/true); }

    std::mutex mutex;

    // The connection, opened in memory on first use when no file was opened.
    sqlite3* Db() {
        if (!db_) {
            OpenFailure failure;
            if (!Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure))
                Log::Error("PrefStore: cannot open an in-memory store: " + failure.message);
        }
        return db_;
    }

    const std::string& PathLocked() const { return path_; }
    PrefStore::Mode ModeLocked() const { return mode_; }

    bool OpenLocked(const std::string& dataDir) {
        CloseLocked(false);
        if (dataDir.empty()) {
            Log::Warning("PrefStore: no data folder given; preferences stay in memory for this run");
            return false;
        }
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        const fs::path file = fs::path(dataDir) / kFileName;
        bool existed = fs::exists(file, ec);
        // An empty file is no store: SQLite would take it as a new one and the player would
        // start over without a word. It is said and kept aside as it is.
        if (existed && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
            const std::string aside = MoveAside(file);
            Log::Error("PrefStore: " + file.string() + " is empty (0 bytes): it holds no saved progress" +
                       (aside.empty() ? std::string() : "; moved it to " + aside) + " and started with empty preferences");
            existed = fs::exists(file, ec);
        }

        OpenFailure failure;
        if (Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure)) {
            path_ = file.string();
            mode_ = PrefStore::Mode::File;
            Log::Info(std::string("PrefStore: ") + (existed ? "opened " : "created ") + path_);
            return true;
        }
        if (existed && failure.damaged) {
            const std::string aside = MoveAside(file);
            if (!aside.empty()) {
                Log::Error("PrefStore: " + file.string() + " is damaged (" + failure.message + "); moved it to " + aside +
                           " and started with empty preferences");
                if (Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure)) {
                    path_ = file.string();
                    mode_ = PrefStore::Mode::File;
                    return true;
                }
            }
        }
        // The file is fine but cannot be written now (full disk, I/O error, read-only folder):
        // read what it holds into memory and leave it alone.
        if (existed && !failure.damaged && CopyIntoMemory(file.string())) {
            path_ = file.string();
            Log::Error("PrefStore: " + file.string() + " cannot be written (" + failure.message +
                       "); this run plays on the saved progress kept in memory and saves nothing" + kRetryNote);
            return false;
        }
        Log::Error("PrefStore: cannot use " + file.string() + " (" + failure.message +
                   "); preferences stay in memory for this run" + (existed ? kRetryNote : ""));
        Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure);
        return false;
    }

    void CloseLocked(bool quiet) {
        if (!db_) return;
        batchDepth_ = 0;
        savePending_ = false;
        CommitLocked(quiet);
        pending_.clear();
        // Fold the write-ahead log back into the file so it does not outgrow the store.
        if (mode_ == PrefStore::Mode::File) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        Finalize();
        sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
        mode_ = PrefStore::Mode::Memory;
    }

    void CommitLocked(bool quiet = false) {
        if (batchDepth_ > 0) {
            savePending_ = true;
            return;
        }
        if (!db_ || sqlite3_get_autocommit(db_)) return;
        const bool journaled = journal_.IsOpen() && mode_ == PrefStore::Mode::File;
        const uint64_t seq = ++commits_;
        if (journaled) journal_.Begin(seq, pending_);
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            if (journaled) journal_.Landed(seq);
            pending_.clear();
            return;
        }
        if (quiet) return;
        if (GoToMemory(rc, sqlite3_errmsg(db_))) return;
        std::string text = "PrefStore: saving failed: " + std::string(sqlite3_errmsg(db_));
        if (sqlite3_get_autocommit(db_)) text += "; the changes since the last save are lost";
        Log::Error(text);
    }

    void BeginBatchLocked() { ++batchDepth_; }
    void EndBatchLocked() {
        if (batchDepth_ == 0) return;
        if (--batchDepth_ == 0 && savePending_) {
            savePending_ = false;
            CommitLocked();
        }
    }

    // Reads the value row of `key` into the callback; false when the key is absent.
    template <class F>
    bool Read(std::string_view key, F&& use) {
        if (!Db()) return false;
        Bind(get_, key);
        const bool found = sqlite3_step(get_) == SQLITE_ROW;
        if (found) use(get_);
        sqlite3_reset(get_);
        return found;
    }

    // One change since the last save, kept so that a failed save can be carried into memory.
    using Pending = CommitJournal::Change;

    bool SetJournalLocked(const std::string& path) {
        journal_.Close();
        if (path.empty()) return true;
        if (journal_.Open(path)) return true;
        Log::Error("PrefStore: cannot write the commit journal " + path);
        return false;
    }

    // Runs a write inside the open transaction (one is begun when none is open). When the file
    // refuses the write for a passing reason the store goes on in memory and writes again there.
    void Write(Pending w, const char* what) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!Db()) return;
            int rc = SQLITE_OK;
            if (sqlite3_get_autocommit(db_)) rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = Step(w);
            if (rc == SQLITE_OK) {
                if (mode_ == PrefStore::Mode::File) pending_.push_back(std::move(w));
                return;
            }
            const std::string message = sqlite3_errmsg(db_);
            if (attempt == 0 && GoToMemory(rc, message)) continue;
            Log::Error(std::string("PrefStore: ") + what + " failed: " + message);
            return;
        }
    }

    // Runs the statement of one change; SQLITE_OK when done.
    int Step(const Pending& w) {
        sqlite3_stmt* stmt = w.kind == Pending::Kind::Delete      ? delete_
                             : w.kind == Pending::Kind::DeleteAll ? deleteAll_
                                                                  : set_;
        if (w.kind != Pending::Kind::DeleteAll) Bind(stmt, w.key);
        if (w.kind == Pending::Kind::SetInt) sqlite3_bind_int64(stmt, 2, w.number);
        if (w.kind == Pending::Kind::SetText)
            sqlite3_bind_text(stmt, 2, w.text.data(), static_cast<int>(w.text.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    void Replay(const Pending& w) {
        if (sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        Step(w);
    }

    static void Bind(sqlite3_stmt* stmt, std::string_view key) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

private:
    void Finalize() {
        for (sqlite3_stmt* stmt : {get_, set_, delete_, deleteAll_}) sqlite3_finalize(stmt);
        get_ = set_ = delete_ = deleteAll_ = nullptr;
    }

    // Whether `db` has the prefs table; `tables` gets the names of the tables it has (at most a
    // few, joined with ", ").
    static bool HasPrefsTable(sqlite3* db, std::string& tables) {
        sqlite3_stmt* q = nullptr;
        bool found = false;
        int listed = 0;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &q, nullptr) != SQLITE_OK)
            return true;  // the layout check of Prepare will say what is wrong
        while (sqlite3_step(q) == SQLITE_ROW) {
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            const std::string n = name ? name : "";
            if (n == "prefs") found = true;
            if (listed < 5) tables += (listed ? ", " : "") + n;
            else if (listed == 5) tables += ", …";
            ++listed;
        }
        sqlite3_finalize(q);
        return found;
    }

    // Opens `path`, sets the journal up, checks the file and prepares the statements. On failure
    // nothing stays open.
    bool Connect(const std::string& path, int flags, OpenFailure& failure) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
        auto fail = [&](int code, bool damaged) {
            failure.code = code;
            failure.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            if (failure.message.empty() || failure.message == "not an error") failure.message = sqlite3_errstr(code);
            failure.damaged = damaged && !IsPassing(code);
            Finalize();
            sqlite3_close(db);
            return false;
        };
        if (rc != SQLITE_OK) return fail(rc, false);
        sqlite3_busy_timeout(db, 2000);
        // Look at the file before changing anything in it, so a bad file is moved aside as it was.
        // quick_check reads every page; a file that is not a database fails here too.
        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK)
            return fail(rc, (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT);
        rc = sqlite3_step(check);
        std::string verdict;
        if (rc == SQLITE_ROW && sqlite3_column_text(check, 0))
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW || verdict != "ok") {
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
                failure.code = SQLITE_CORRUPT;
                failure.message = "integrity check failed: " + verdict;
                failure.damaged = true;
                Finalize();
                sqlite3_close(db);
                return false;
            }
            return fail(rc, (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT);
        }
        const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
        // A database of something else (tables, but no prefs table) is not ours to add to.
        if (std::string tables; path != ":memory:" && !HasPrefsTable(db, tables) && !tables.empty()) {
            failure.code = SQLITE_NOTADB;
            failure.message = "a database of something else: it has no prefs table (it has " + tables + ")";
            failure.damaged = true;
            Finalize();
            sqlite3_close(db);
            return false;
        }
        if (!readOnly && (rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", nullptr,
                                            nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, false);
        // Preparing the statements checks the table's layout.
        if ((rc = Prepare(db)) != SQLITE_OK) return fail(rc, rc == SQLITE_ERROR);
        if (!readOnly && path != ":memory:") {
            // Durable commits: write-ahead log, every commit synced to the device, and a log that is
            // folded back into the file often and cut back to a small size.
            for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA wal_autocheckpoint=64",
                                    "PRAGMA journal_size_limit=262144"}) {
                if ((rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, false);
            }
            sqlite3_stmt* mode = nullptr;
            std::string journal;
            if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK && sqlite3_step(mode) == SQLITE_ROW)
                journal = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
            sqlite3_finalize(mode);
            if (journal != "wal") return fail(SQLITE_CANTOPEN, false);  // the log file could not be made
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        db_ = db;
        return true;
    }

    // Opens the file read-only and copies its rows into a fresh in-memory store; false when even
    // reading fails.
    bool CopyIntoMemory(const std::string& file) {
        for (const char* suffix : {"?mode=ro", "?immutable=1"}) {
            sqlite3* source = nullptr;
            if (sqlite3_open_v2(("file:" + file + suffix).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
                SQLITE_OK) {
                sqlite3_close(source);
                continue;
            }
            sqlite3* memory = MemoryCopy(source);
            sqlite3_close(source);
            if (memory && Adopt(memory)) {
                mode_ = PrefStore::Mode::MemoryCopy;
                return true;
            }
        }
        return false;
    }

    // A new in-memory database holding what `source` shows (its open transaction included), or null.
    static sqlite3* MemoryCopy(sqlite3* source) {
        sqlite3* memory = nullptr;
        if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close(memory);
            return nullptr;
        }
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
        const bool ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        if (!ok) {
            sqlite3_close(memory);
            return nullptr;
        }
        return memory;
    }

    // Prepares the statements on an open in-memory connection and makes it the store.
    bool Adopt(sqlite3* db) {
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
        if (Prepare(db) != SQLITE_OK) {
            Finalize();
            sqlite3_close(db);
            return false;
        }
        db_ = db;
        return true;
    }

    // Prepares the four statements of the store on `db`; the first failure's code.
    int Prepare(sqlite3* db) {
        const std::pair<const char*, sqlite3_stmt**> statements[] = {
            {"SELECT value FROM prefs WHERE key = ?1", &get_},
            {"INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", &set_},
            {"DELETE FROM prefs WHERE key = ?1", &delete_},
            {"DELETE FROM prefs", &deleteAll_},
        };
        for (const auto& [sql, stmt] : statements)
            if (int rc = sqlite3_prepare_v2(db, sql, -1, stmt, nullptr); rc != SQLITE_OK) return rc;
        return SQLITE_OK;
    }

    // The file stopped taking writes for a passing reason: the run goes on in memory with
    // everything the file and the changes since the last save hold. False when that is not the case.
    bool GoToMemory(int code, const std::string& message) {
        if (mode_ != PrefStore::Mode::File || !IsPassing(code)) return false;
        sqlite3* file = db_;
        db_ = nullptr;
        Finalize();
        const bool rolledBack = sqlite3_get_autocommit(file) != 0;
        sqlite3* memory = MemoryCopy(file);
        sqlite3_exec(file, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(file);
        if (!memory || !Adopt(memory)) {
            OpenFailure failure;
            Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure);
            mode_ = PrefStore::Mode::Memory;
            Log::Error("PrefStore: " + path_ + " stopped taking saves (" + message +
                       ") and its values could not be kept in memory; preferences are empty for this run" + kRetryNote);
            return true;
        }
        mode_ = PrefStore::Mode::MemoryCopy;
        // A commit that failed may have taken its changes back; write them again in memory.
        if (rolledBack) {
            const auto pending = std::move(pending_);
            pending_.clear();
            for (const Pending& w : pending) Replay(w);
        }
        Log::Error("PrefStore: " + path_ + " stopped taking saves (" + message +
                   "); the file keeps its last save, this run goes on in memory" + kRetryNote);
        return true;
    }

    // Renames the database (and its journal) to prefs.db.corrupt-<local time>; "" on failure.
    static std::string MoveAside(const fs::path& file) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string base = file.string() + ".corrupt-" + stamp;
        std::string target = base;
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);

        fs::rename(file, target, ec);
        if (ec) {
            Log::Error("PrefStore: cannot move " + file.string() + " aside: " + ec.message());
            return "";
        }
        fs::rename(file.string() + "-wal", target + "-wal", ec);
        fs::remove(file.string() + "-shm", ec);
        return target;
    }

    sqlite3* db_ = nullptr;
    std::string path_;
    PrefStore::Mode mode_ = PrefStore::Mode::Memory;
    int batchDepth_ = 0;
    bool savePending_ = false;
    std::vector<Pending> pending_;  // changes since the last save of the file
    CommitJournal journal_;
    uint64_t commits_ = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

bool PrefStore::Open(const std::string& dataDir) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.OpenLocked(dataDir);
}

bool PrefStore::SetCommitJournal(const std::string& path) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.SetJournalLocked(path);
}

void PrefStore::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseLocked(false);
}

std::string PrefStore::Path() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.ModeLocked() == Mode::File ? s.PathLocked() : std::string();
}

PrefStore::Mode PrefStore::CurrentMode() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.ModeLocked();
}

bool PrefStore::HasKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Read(key, [](sqlite3_stmt*) {});
}

int PrefStore::GetInt(std::string_view key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    int result = defaultValue;
    s.Read(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return;
        const sqlite3_int64 v = sqlite3_column_int64(row, 0);
        result = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    });
    return result;
}

void PrefStore::SetInt(std::string_view key, int value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Write({Store::Pending::Kind::SetInt, std::string(key), value, {}}, "SetInt");
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    std::string result(defaultValue);
    s.Read(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        result.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    });
    return result;
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Write({Store::Pending::Kind::SetText, std::string(key), 0, std::string(value)}, "SetString");
}

void PrefStore::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Write({Store::Pending::Kind::Delete, std::string(key), 0, {}}, "DeleteKey");
}

void PrefStore::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Write({Store::Pending::Kind::DeleteAll, {}, 0, {}}, "DeleteAll");
}

void PrefStore::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CommitLocked();
}

void PrefStore::BeginBatch() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.BeginBatchLocked();
}

void PrefStore::EndBatch() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.EndBatchLocked();
}

}  // namespace nl
