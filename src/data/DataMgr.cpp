/*
 * Loads the common and player records from PrefStore, writes them back, and does the once-a-day
 * login reset. Initialize reads both records and only then allows background saves; an absent or
 * unreadable record is replaced by defaults, and damaged text is first copied to a spare key.
 * Changes made in memory reach the store when SaveData is called with the record's key.
 * LoginDayCheck compares the stored day with today, loading the records first if needed.
 */
#include "data/DataMgr.h"

#include <cstdio>

#include "data/ExcelMgr.h"
#include "data/PlayerRecordCheck.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "services/Debugger.h"

namespace nl {

namespace {

// The local calendar fields of Unix time `t` (through DateTime, which stays right past 2038
// where time_t is 32 bits).
bool LocalDate(std::int64_t t, std::tm& out) {
    const DateTime local = DateTime::FromEpochSeconds(t, 0, DateTimeKind::Utc).ToLocalTime();
    out = std::tm{};
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2; the
    // fields not set here stay 0.
    out.tm_year = local.Year() - 1900;
    out.tm_mon = local.Month() - 1;
    out.tm_mday = local.Day();
    out.tm_hour = local.Hour();
    out.tm_min = local.Minute();
    out.tm_sec = local.Second();
    return true;
}

/// Parses "MM/dd/yyyy HH:mm:ss"; false when the text is not in that form.
bool ParseLoginDay(const std::string& text, int& year, int& month, int& day) {
    int h = 0, mi = 0, s = 0;
    char tail = 0;
    // Exactly six conversions are required: the final %c catches trailing text, so "03/05/2024
    // 08:00:00x" yields 7 and is refused.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &month, &day, &year, &h, &mi, &s, &tail) != 6) return false;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 62;
}

}  // namespace

std::string DataMgr::FormatLoginDay(std::int64_t t) {
    std::tm tm{};
    LocalDate(t, tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
    return buf;
}

std::string DataMgr::KeepAside(const std::string& key, const std::string& text) {
    std::string backup = key + "_corrupt";
    // Looks for a free name, so earlier copies are not overwritten: with PLAYER_corrupt taken, the
    // next is PLAYER_corrupt_2.
    for (int n = 2; PrefStore::HasKey(backup); ++n) backup = key + "_corrupt_" + std::to_string(n);
    PrefStore::SetString(backup, text);
    PrefStore::Save();
    return backup;
}

void DataMgr::KeepDamaged(const std::string& key, const std::string& text, const std::string& error) {
    const std::string backup = KeepAside(key, text);
    Log::Error("DataMgr: the saved record \"" + key + "\" cannot be read (" + error + "); kept under \"" + backup +
               "\", starting from the defaults");
}

void DataMgr::ReportBadFields(const std::string& key, const std::string& text, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    const std::string backup = KeepAside(key, text);
    std::string line = "DataMgr: the saved record \"" + key + "\" has " + std::to_string(problems.size()) +
                       (problems.size() == 1 ? " field" : " fields") +
                       " that cannot be read; the rest is kept, the text as it was is under \"" + backup + "\": ";
    for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    Log::Warning(line);
}

void DataMgr::ReadCommon() {
    if (commonData) return;
    std::string error;
    std::optional<Common_Data> read;
    std::vector<std::string> problems;
    if (PrefStore::HasKey(kCommon)) {
        const std::string text = PrefStore::GetString(kCommon);
        read = Common_Data::FromText(text, error, &problems);
        if (!read) KeepDamaged(kCommon, text, error);
        else ReportBadFields(kCommon, text, problems);
    }
    if (read) {
        commonData = std::make_unique<Common_Data>(std::move(*read));
        // Saving the cleaned record now keeps the next start from finding the same bad fields and
        // making another copy.
        if (!problems.empty()) SaveData(kCommon);
    } else {
        commonData = std::make_unique<Common_Data>();
        PrefStore::SetString(kCommon, commonData->ToJson().dump());
        PrefStore::Save();
    }
    ZOZ::Debugger::Log("<color=green>读取 Common_Data===</color>\n" + commonData->ToJson().dump());
}

void DataMgr::ReadPlayer() {
    if (playerData) return;
    std::string error;
    std::optional<Player_Data> read;
    std::vector<std::string> repairs, problems;
    if (PrefStore::HasKey(kPlayer)) {
        const std::string text = PrefStore::GetString(kPlayer);
        read = Player_Data::FromText(text, error, &repairs, &problems);
        if (!read) KeepDamaged(kPlayer, text, error);
        else ReportBadFields(kPlayer, text, problems);
    }
    if (read) {
        playerData = std::make_unique<Player_Data>(std::move(*read));
        // Bring every field into its range against the tables; the repaired record is saved.
        for (std::string& line : PlayerRecordCheck::Repair(*playerData, ExcelMgr::soCore.get()))
            repairs.push_back(std::move(line));
        for (const std::string& line : repairs) Log::Warning("DataMgr: saved record \"PLAYER\": " + line);
        // repairs holds both what FromText mended and the range corrections, so either kind, or a
        // field that could not be read, causes a save.
        if (!repairs.empty() || !problems.empty()) SaveData(kPlayer);
    } else {
        playerData = std::make_unique<Player_Data>();
        playerData->AddCar(0);
        PrefStore::SetString(kPlayer, playerData->ToJson().dump());
        PrefStore::Save();
    }
    ZOZ::Debugger::Log("<color=green>读取 Player_Data===</color>\n" + playerData->ToJson().dump());
}

void DataMgr::Initialize() {
    ReadCommon();
    ReadPlayer();
    canSaveBackground = true;
}

// A key that matches neither record, or a record that is not loaded, is ignored and leaves the
// stored text unchanged.
void DataMgr::SaveData(const std::string& _type) {
    std::string text;
    if (_type == kPlayer && playerData) text = playerData->ToJson().dump();
    else if (_type == kCommon && commonData) text = commonData->ToJson().dump();
    else return;
    if (text.empty()) return;
    PrefStore::SetString(_type, text);
    PrefStore::Save();
}

// Opens a PrefStore batch for the object's lifetime; the destructor closes it, on early returns
// too.
DataMgr::SaveGroup::SaveGroup() { PrefStore::BeginBatch(); }

DataMgr::SaveGroup::~SaveGroup() { PrefStore::EndBatch(); }

void DataMgr::SaveAllData() {
    if (!canSaveBackground || !ExcelMgr::ComConstantTemplateSet().canOpenLoseFocusSave) return;
    SaveData(kPlayer);
    SaveData(kCommon);
}

void DataMgr::LoginDayCheck(std::function<void(int)> callback) {
    if (!commonData || !playerData) Initialize();
    const std::int64_t t = now();
    const std::string& stored = commonData->loginDay ? *commonData->loginDay : std::string();
    if (stored.empty()) {
        Log::Debug("人生第一次登录游戏");
    } else {
        int y = 0, m = 0, d = 0;
        std::tm today{};
        LocalDate(t, today);
        // Text that cannot be parsed falls through to the new-day path. So does any date other
        // than today, even a later one after the clock was set back, because only equality is
        // tested.
        if (!ParseLoginDay(stored, y, m, d)) {
            Log::Warning("DataMgr: loginDay \"" + stored + "\" is not a date; counted as a new day");
        } else if (y == today.tm_year + 1900 && m == today.tm_mon + 1 && d == today.tm_mday) {
            if (callback) callback(1);
            return;
        }
        // Reached only when an earlier login day is stored, so the flag stays true through the
        // whole first day and is cleared by the first login on another day.
        if (commonData->firstUserGame) {
            commonData->firstUserGame = false;
            SaveData(kCommon);
        }
    }
    playerData->bannerDay_num = 0;
    playerData->interDay_num = 0;
    playerData->dayFristInter = false;
    // The reset counters are saved before the new date. If the program stops in between, the old
    // date is still stored and the next login repeats the reset; the other order could keep
    // yesterday's counts for today.
    SaveData(kPlayer);
    Log::Debug("每日第一次登录");
    commonData->loginDay = FormatLoginDay(t);
    SaveData(kCommon);
    firstUpGame = true;
    if (callback) callback(0);
}

// Drops the records without saving, so changes not yet passed to SaveData are lost; the next
// Initialize reads the store again.
void DataMgr::Unload() {
    commonData.reset();
    playerData.reset();
    canSaveBackground = false;
    firstUpGame = false;
}

}  // namespace nl
