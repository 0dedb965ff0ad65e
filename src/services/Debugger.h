#pragma once
// The maker's logging class: prefixed, colour-tagged lines on the engine log, behind a switch.

#include <string_view>

namespace ZOZ {

/// `Log`, `LogWarning` and `LogError` write to the engine log with the maker's rich-text prefixes,
/// only while `logEnabled` is on (on by default; the boot sets it from the template setting isLog).
class Debugger {
public:
    /// Prefix of `Log` lines.
    static constexpr std::string_view kLogPrefix = "<color=#0099bc><b>Log ► </b></color>";
    /// Prefix of `LogWarning` lines.
    static constexpr std::string_view kWarningPrefix = "<color=#FFFE00><b>Warning ► </b></color>";
    /// Prefix of `LogError` lines.
    static constexpr std::string_view kErrorPrefix = "<color=red><b>Error ► </b></color>";

    /// Master switch; nothing is written while it is off.
    static inline bool logEnabled = true;

    /// An information line.
    static void Log(std::string_view message);
    /// A warning line.
    static void LogWarning(std::string_view message);
    /// An error line.
    static void LogError(std::string_view message);
};

}  // namespace ZOZ
