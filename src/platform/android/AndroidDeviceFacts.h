#pragma once
// Device facts that a phone gives only through Java, read from the current activity
// (EnginePlayer.currentActivity): the locale's language and country
// (getResources().getConfiguration().locale), the installed memory
// (ActivityManager.MemoryInfo.totalMem) and the vibrator (getSystemService("vibrator")).
// Every failure is logged and answered with none / false; the game then keeps its defaults.

#include <optional>
#include <string>
#include <vector>

namespace nl {

class AndroidDeviceFacts {
public:
    struct Locale {
        std::string language;  ///< Locale.getLanguage(), e.g. "es"
        std::string country;   ///< Locale.getCountry(), e.g. "AR" ("" when the locale names none)
    };
    /// The configuration's locale.
    static std::optional<Locale> CurrentLocale();
    /// Installed memory in megabytes.
    static std::optional<int> TotalMemoryMb();
    /// Vibrator.vibrate(pattern, -1): `pattern` alternates off and on times in ms, starting off.
    static bool Vibrate(const std::vector<long long>& patternMs);
    /// Puts the locale and the memory into DeviceInfo and makes Vibration use the vibrator.
    static void Apply();
};

}  // namespace nl
