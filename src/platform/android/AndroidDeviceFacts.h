#pragma once
// Device facts that a phone gives only through Java, read from the current activity
// (EnginePlayer.currentActivity): the locale's language and country
// (getResources().getConfiguration().locale), the installed memory
// (ActivityManager.MemoryInfo.totalMem), the display cut-out's safe insets and the vibrator
// (getSystemService("vibrator")).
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
    /// The display cut-out's safe insets in px (getWindow().getDecorView().getRootWindowInsets()
    /// .getDisplayCutout()); all 0 on a screen without a cut-out; none when the window has no
    /// insets yet.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    static std::optional<Insets> CutoutInsets();
    /// The safe area of a `width` × `height` px screen with those insets (origin bottom left).
    static void ApplySafeArea(int width, int height);
    /// Vibrator.vibrate(pattern, -1): `pattern` alternates off and on times in ms, starting off.
    static bool Vibrate(const std::vector<long long>& patternMs);
    /// Puts the locale, the memory and (once the screen size is known) the safe area into
    /// DeviceInfo and makes Vibration use the vibrator.
    static void Apply();
};

}  // namespace nl
