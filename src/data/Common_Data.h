#pragma once
// The common saved record ("COMMON"): login day, first-day flag and unlock flags.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nl {

struct Common_Data {
    bool firstUserGame = true;          ///< still in the first day of play
    std::optional<std::string> loginDay;  ///< "MM/dd/yyyy HH:mm:ss" local time of the last first login of a day; null at first
    bool isComment = false;             ///< not used
    bool isComment_Fisrt = false;       ///< not used
    int guide = 0;                      ///< not used
    bool unlock_1 = false;              ///< not used
    bool unlock_2 = false;              ///< not used
    bool unlock_3 = false;              ///< set when a race is finished: unlocks the garage button
    bool unlock_4 = false;              ///< not used
    bool unlock_5 = false;              ///< not used
    /// Saved members this build does not know, written back after the known ones.
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object();

    /// The saved form, keys in field order.
    nlohmann::ordered_json ToJson() const;
    /// Fills a default record from saved text field by field, as Player_Data::FromText does:
    /// fields of the wrong type keep their defaults and are named in `problems`, unknown keys go
    /// to `unknown`. std::nullopt (with `error`) only when the text is not a record at all.
    static std::optional<Common_Data> FromText(const std::string& text, std::string& error,
                                               std::vector<std::string>* problems = nullptr);
};

}  // namespace nl
