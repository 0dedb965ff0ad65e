#pragma once
// Desktop record of the analytics the game reports: one JSON object per line in
// `dataDir`/analytics.jsonl, e.g. {"kind":"track","event":"level","items":{"id":1},"level":"Level_0"}.
// Nothing is written until the data folder is known. At 4 MB the file becomes analytics.jsonl.1
// (replacing the older one) and a new one starts.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/KVItems.h"

namespace Nimbo {

class AnalyticsFile {
public:
    /// The folder of analytics.jsonl ("" stops writing).
    static void SetDataDir(const std::string& dataDir);
    /// The file written to ("" when the data folder is unknown).
    static std::string Path();
    /// True while lines are written (the data folder is known).
    static bool Writing();
    /// Appends one line; a write failure is logged once and loses nothing else.
    static void Append(const nlohmann::ordered_json& line);
    /// Appends {"kind":…,"event":…,"items":{…},"level":…} ("level" left out when empty), the same
    /// text as Append of that object. Events of whole numbers, yes/no values and plain ASCII texts
    /// (a race's progress milestones) are written straight into a reused line, allocating nothing.
    static void AppendEvent(std::string_view kind, std::string_view event, const KVItems& items, std::string_view level);
};

}  // namespace Nimbo
