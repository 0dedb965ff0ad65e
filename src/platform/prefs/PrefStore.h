#pragma once
// The device's key/value preference store: integers and strings by key, kept in prefs.db (SQLite).

#include <string>
#include <string_view>

namespace nl {

/// A persistent key/value store with an explicit flush, shared by the whole game (static API).
///
/// Values live in the table `prefs(key TEXT PRIMARY KEY, value)`, integers as SQLite integers and
/// strings as text; a value read as the other type gives the caller's default. Changes are visible
/// at once to every reader and become durable on `Save()` (WAL journal, synchronous=FULL); `Close()`
/// and process exit also commit.
///
/// Before `Open` the store is in memory, so tests and tools can use it without a data folder.
/// A database that cannot be read (damaged, not a database, wrong layout) is logged and moved aside
/// as prefs.db.corrupt-<time>, and the game starts with an empty store. If even a fresh file cannot
/// be made, the store stays in memory for the run. All calls are safe from any thread.
class PrefStore {
public:
    /// Opens or creates `dataDir`/prefs.db (creating the folder if needed). Uncommitted changes of
    /// the store open until now are committed first; the values of an in-memory store are dropped.
    /// Returns false when the store had to fall back to memory.
    static bool Open(const std::string& dataDir);
    /// Commits and closes the file; the store is empty and in memory afterwards.
    static void Close();
    /// Path of the open database file ("" while in memory).
    static std::string Path();

    /// True when `key` holds a value of either type.
    static bool HasKey(std::string_view key);
    /// The integer under `key`, or `defaultValue` when absent or not an integer.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an integer under `key` (replacing a value of either type).
    static void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when absent or not a string.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Stores a string under `key` (replacing a value of either type).
    static void SetString(std::string_view key, std::string_view value);
    /// Removes `key` (nothing when absent).
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Commits every change so far to disk; it survives a crash or power loss after the call.
    static void Save();
};

}  // namespace nl
