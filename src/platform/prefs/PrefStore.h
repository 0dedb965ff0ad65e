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
/// Only a file that is really damaged (not a database, a failed integrity check, a wrong layout)
/// is moved aside as prefs.db.corrupt-<time>, and the game starts with an empty store. A healthy
/// file that cannot be written now (full disk, I/O error, read-only folder) is left as it is: its
/// values are copied into memory and the run saves nothing to it, said in an error line; the next
/// `Open` tries the file again. A file that stops taking saves during the run is handled the same
/// way, with the changes since the last save carried into memory. The write-ahead log is folded
/// back into the file regularly and on `Close`, so it stays small. All calls are safe from any thread.
class PrefStore {
public:
    /// Where the values live.
    enum class Mode {
        Memory,      ///< in memory only (no data folder, or nothing could be read)
        File,        ///< prefs.db; saves reach the disk
        MemoryCopy,  ///< a copy of prefs.db in memory: the file could not be written this run
    };

    /// Opens or creates `dataDir`/prefs.db (creating the folder if needed). Uncommitted changes of
    /// the store open until now are committed first; the values of an in-memory store are dropped.
    /// Returns false when the store had to fall back to memory (a copy of the file, or empty).
    static bool Open(const std::string& dataDir);
    /// Commits and closes the file; the store is empty and in memory afterwards.
    static void Close();
    /// Keeps a journal of the commits to the file in `path` from now on (`CommitJournal`; "" stops
    /// it), for tools that check what a kill leaves behind. False when it cannot be written.
    static bool SetCommitJournal(const std::string& path);
    /// Path of the open database file ("" while in memory).
    static std::string Path();
    /// Where the values live now.
    static Mode CurrentMode();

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
    /// Inside a batch the commit waits for the batch to end.
    static void Save();
    /// Starts a batch: saves wait until the outermost batch ends, which commits them as one, so a
    /// crash leaves all of the batch's changes or none. Batches nest.
    static void BeginBatch();
    /// Ends a batch; the outermost end commits when a save was asked for inside.
    static void EndBatch();
};

}  // namespace nl
