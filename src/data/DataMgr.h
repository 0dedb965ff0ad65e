#pragma once
// The store of the two saved records, "PLAYER" and "COMMON", in the preference store, and the
// daily-login check that resets the advert counters of the day.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "data/Common_Data.h"
#include "data/Player_Data.h"
#include "frame/SingtonMgr.h"

namespace nl {

/// Where records are saved; only the preference store is implemented.
enum class SaveType { FileIO = 0, PlayerPrefs = 1 };

class DataMgr : public SingtonMgr<DataMgr> {
public:
    /// Key of the player record.
    static constexpr const char* kPlayer = "PLAYER";
    /// Key of the common record.
    static constexpr const char* kCommon = "COMMON";

    std::unique_ptr<Common_Data> commonData;   ///< null until read
    std::unique_ptr<Player_Data> playerData;   ///< null until read
    bool canSaveBackground = false;            ///< focus-loss saving allowed (set by Initialize)
    bool firstUpGame = false;                  ///< first login of a day seen this run (not saved)
    /// The clock of the daily check (seconds since the epoch); tests set it.
    std::function<std::int64_t()> now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };

    /// The save mode (always the preference store).
    SaveType fileSaveType() const { return SaveType::PlayerPrefs; }
    /// Reads the common record, then the player record, then allows focus-loss saving. A record
    /// that cannot be read is logged, kept under "<key>_corrupt" and replaced by the defaults.
    /// A readable player record is brought into range against the loaded tables (one warning per
    /// repaired field) and saved when something was repaired.
    void Initialize();
    /// Saves "PLAYER" or "COMMON" and flushes the store at once; any other key does nothing.
    /// Inside a SaveGroup the flush waits for the group to close.
    void SaveData(const std::string& _type);

    /// While one is alive, every save of the preference store (records and other keys) waits and
    /// goes to disk in a single commit when the outermost group closes: a kill leaves all of them
    /// or none. Groups nest.
    class SaveGroup {
    public:
        SaveGroup();
        ~SaveGroup();
        SaveGroup(const SaveGroup&) = delete;
        SaveGroup& operator=(const SaveGroup&) = delete;
    };
    /// Saves both records when allowed and the template setting canOpenLoseFocusSave is on.
    void SaveAllData();
    /// The daily check: `callback(1)` when today was already seen, `callback(0)` on the first
    /// login of the day (after resetting the day's counters).
    void LoginDayCheck(std::function<void(int)> callback);

    /// The stored form of a local time: "MM/dd/yyyy HH:mm:ss".
    static std::string FormatLoginDay(std::int64_t t);
    /// Forgets the loaded records (tests and the debug panel's data reset).
    void Unload();

private:
    void ReadCommon();
    void ReadPlayer();
    /// Keeps damaged text under a backup key that does not overwrite an earlier backup.
    static void KeepDamaged(const std::string& key, const std::string& text, const std::string& error);
    /// Stores `text` under "<key>_corrupt" (or the first free "<key>_corrupt_N"); the name used.
    static std::string KeepAside(const std::string& key, const std::string& text);
    /// One warning naming every field of `key` that could not be read; the text is kept aside.
    static void ReportBadFields(const std::string& key, const std::string& text, const std::vector<std::string>& problems);
};

}  // namespace nl
