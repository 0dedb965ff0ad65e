#pragma once
// Facts about the device the game runs on: memory, locale, identity, screen, network, platform,
// and the frame-rate and quality settings the renderer applies.

#include <optional>
#include <string>
#include <string_view>

namespace nl {

/// Reachability of the internet, as the game's network checks see it.
enum class NetworkReachability {
    NotReachable = 0,                  ///< no usable network interface
    ReachableViaCarrierDataNetwork = 1,  ///< mobile data (phones only)
    ReachableViaLocalAreaNetwork = 2,  ///< Wi-Fi or cable
};

/// Device facts (static API). Each fact is read from the system on first use and cached; tests and
/// the window override facts with the setters, and `ResetOverrides()` goes back to the system.
class DeviceInfo {
public:
    /// A screen rectangle in pixels, origin at the bottom-left.
    struct Area {
        float x = 0;       ///< px
        float y = 0;       ///< px
        float width = 0;   ///< px
        float height = 0;  ///< px
        bool operator==(const Area&) const = default;
    };

    /// Language and region of a locale.
    struct Locale {
        std::string language;  ///< ISO 639-1, lower case ("es"); "en" for the C/POSIX locale
        std::string region;    ///< ISO 3166-1 alpha-2, upper case ("AR"); "" when the locale names none
        bool operator==(const Locale&) const = default;
    };

    /// Installed memory in megabytes (MemTotal of /proc/meminfo; 0 when it cannot be read).
    static int SystemMemorySize();
    /// Overrides the memory size in MB (boot tests of the device class).
    static void SetSystemMemorySize(int megabytes);

    /// The device language, e.g. "es" (from LC_ALL, LC_MESSAGES, LANG, the first one set).
    static std::string Language();
    /// The English name of the device language, e.g. "Spanish", "Chinese"; "Unknown" if not listed.
    static std::string LanguageName();
    /// The device region, e.g. "AR"; "" when the locale names none.
    static std::string Region();
    /// Overrides language and region (either may be "").
    static void SetLocale(const Locale& locale);

    /// A stable identifier of this device: 32 lower-case hex digits, made once and kept in
    /// `dataDir`/device_id once `SetDataDir` was called (per run until then).
    static std::string DeviceUniqueIdentifier();
    /// The data folder where the identifier is kept; reads or creates the file there.
    static void SetDataDir(const std::string& dataDir);

    /// Screen size in pixels (default 540×960; the window sets the real one).
    static int ScreenWidth();
    static int ScreenHeight();
    /// Sets the screen size; the safe area follows the full screen unless it was set explicitly.
    static void SetScreenSize(int width, int height);
    /// The part of the screen not covered by notches and system bars (default: the full screen).
    static Area SafeArea();
    /// Sets the safe area (the window or a test, e.g. a notch of 80 px at the top).
    static void SetSafeArea(const Area& area);

    /// Internet reachability: on desktop, any interface other than loopback that is up and has an
    /// address counts as local area network.
    static NetworkReachability InternetReachability();
    /// Forces the reachability (a setting, or tests); std::nullopt goes back to the system.
    static void SetInternetReachability(std::optional<NetworkReachability> value);

    /// "Android" on phones, "Linux" on the desktop build.
    static std::string PlatformName();

    /// Frames per second the frame loop aims at; -1 means the platform default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Render-quality preset, 0 (lowest) to 2 (highest).
    static int QualityLevel();
    static void SetQualityLevel(int level);
    /// Vertical-sync count: 0 off, 1 every refresh, 2 every second refresh.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    /// Forgets every override and cached fact (tests).
    static void ResetOverrides();

    /// MemTotal of a /proc/meminfo text in MB; std::nullopt when absent or unreadable.
    static std::optional<int> ParseMemInfo(std::string_view text);
    /// Splits a POSIX locale name ("es_AR.UTF-8@euro", "zh_CN", "C") into language and region.
    /// Returns std::nullopt for an empty name.
    static std::optional<Locale> ParseLocale(std::string_view name);
    /// The locale from the environment: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
    static Locale LocaleFromEnvironment();
    /// English name of an ISO 639-1 code ("pt" → "Portuguese"), "Unknown" when not listed.
    static std::string LanguageNameOf(std::string_view language);
};

}  // namespace nl
