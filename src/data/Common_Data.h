#pragma once
// The common saved record ("COMMON"): login day, first-day flag and unlock flags.

#include <optional>
#include <string>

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

    /// The saved form, keys in field order.
    nlohmann::ordered_json ToJson() const;
    /// Fills a default record from saved text; missing keys keep their defaults, unknown keys are
    /// ignored. Returns std::nullopt (with `error`) when the text is not a record.
    static std::optional<Common_Data> FromText(const std::string& text, std::string& error);
};

}  // namespace nl
