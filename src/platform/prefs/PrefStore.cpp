#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/Log.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.db";

// Why opening a file failed, and whether the file itself is to blame.
struct OpenFailure {
    int code = SQLITE_OK;
    std::string message;
};

class Store {
public:
    ~Store() { CloseLocked(/*quiet=*/true); }

    std::mutex mutex;

    // The connection, opened in memory on first use when no file was opened.
    sqlite3* Db() {
        if (!db_) {
            OpenFailure failure;
            if (!Connect(":memory:", failure)) Log::Error("PrefStore: cannot open an in-memory store: " + failure.message);
        }
        return db_;
    }

    const std::string& PathLocked() const { return path_; }

    bool OpenLocked(const std::string& dataDir) {
        CloseLocked(false);
        if (dataDir.empty()) {
            Log::Warning("PrefStore: no data folder given; preferences stay in memory for this run");
            return false;
        }
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        const fs::path file = fs::path(dataDir) / kFileName;
        const bool existed = fs::exists(file, ec);

        OpenFailure failure;
        if (Connect(file.string(), failure)) {
            path_ = file.string();
            Log::Info(std::string("PrefStore: ") + (existed ? "opened " : "created ") + path_);
            return true;
        }
        if (existed && failure.code != SQLITE_BUSY && failure.code != SQLITE_LOCKED && failure.code != SQLITE_NOMEM) {
            const std::string aside = MoveAside(file);
            if (!aside.empty()) {
                Log::Error("PrefStore: " + file.string() + " cannot be read (" + failure.message + "); moved it to " +
                           aside + " and started with empty preferences");
                if (Connect(file.string(), failure)) {
                    path_ = file.string();
                    return true;
                }
            }
        }
        Log::Error("PrefStore: cannot use " + file.string() + " (" + failure.message +
                   "); preferences stay in memory for this run");
        Connect(":memory:", failure);
        return false;
    }

    void CloseLocked(bool quiet) {
        if (!db_) return;
        CommitLocked(quiet);
        for (sqlite3_stmt* stmt : {get_, set_, delete_, deleteAll_}) sqlite3_finalize(stmt);
        get_ = set_ = delete_ = deleteAll_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
    }

    void CommitLocked(bool quiet = false) {
        if (!db_ || sqlite3_get_autocommit(db_)) return;
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || quiet) return;
        std::string text = "PrefStore: saving failed: " + std::string(sqlite3_errmsg(db_));
        if (sqlite3_get_autocommit(db_)) text += "; the changes since the last save are lost";
        Log::Error(text);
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

    // Runs a prepared write inside the open transaction (one is begun when none is open).
    void Write(sqlite3_stmt* stmt, const char* what) {
        if (sqlite3_get_autocommit(db_) && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Log::Error(std::string("PrefStore: ") + what + " failed: " + sqlite3_errmsg(db_));
            sqlite3_reset(stmt);
            return;
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) Log::Error(std::string("PrefStore: ") + what + " failed: " + sqlite3_errmsg(db_));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    sqlite3_stmt* SetStmt() { return Db() ? set_ : nullptr; }
    sqlite3_stmt* DeleteStmt() { return Db() ? delete_ : nullptr; }
    sqlite3_stmt* DeleteAllStmt() { return Db() ? deleteAll_ : nullptr; }

    static void Bind(sqlite3_stmt* stmt, std::string_view key) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

private:
    // Opens `path`, sets the journal up, checks the file and prepares the statements. On failure
    // nothing stays open.
    bool Connect(const std::string& path, OpenFailure& failure) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail = [&](int code) {
            failure.code = code;
            failure.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            for (sqlite3_stmt* stmt : {get_, set_, delete_, deleteAll_}) sqlite3_finalize(stmt);
            get_ = set_ = delete_ = deleteAll_ = nullptr;
            sqlite3_close(db);
            return false;
        };
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_busy_timeout(db, 2000);
        // Look at the file before changing anything in it, so a bad file is moved aside as it was.
        // quick_check reads every page; a file that is not a database fails here too.
        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check);
        const bool healthy = rc == SQLITE_ROW &&
                             std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        if (!healthy) {
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_CORRUPT;
            return fail(rc);
        }
        if ((rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr,
                               nullptr)) != SQLITE_OK)
            return fail(rc);
        // Preparing the statements checks the table's layout.
        const std::pair<const char*, sqlite3_stmt**> statements[] = {
            {"SELECT value FROM prefs WHERE key = ?1", &get_},
            {"INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", &set_},
            {"DELETE FROM prefs WHERE key = ?1", &delete_},
            {"DELETE FROM prefs", &deleteAll_},
        };
        for (const auto& [sql, stmt] : statements) {
            if ((rc = sqlite3_prepare_v2(db, sql, -1, stmt, nullptr)) != SQLITE_OK) return fail(rc);
        }
        // Durable commits: write-ahead log, and every commit synced to the device.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
            if ((rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
        }
        db_ = db;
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
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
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

void PrefStore::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseLocked(false);
}

std::string PrefStore::Path() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.PathLocked();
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
    sqlite3_stmt* stmt = s.SetStmt();
    if (!stmt) return;
    Store::Bind(stmt, key);
    sqlite3_bind_int64(stmt, 2, value);
    s.Write(stmt, "SetInt");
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
    sqlite3_stmt* stmt = s.SetStmt();
    if (!stmt) return;
    Store::Bind(stmt, key);
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    s.Write(stmt, "SetString");
}

void PrefStore::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    sqlite3_stmt* stmt = s.DeleteStmt();
    if (!stmt) return;
    Store::Bind(stmt, key);
    s.Write(stmt, "DeleteKey");
}

void PrefStore::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    sqlite3_stmt* stmt = s.DeleteAllStmt();
    if (!stmt) return;
    s.Write(stmt, "DeleteAll");
}

void PrefStore::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CommitLocked();
}

}  // namespace nl
