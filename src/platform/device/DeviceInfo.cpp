/*
 * Keeps device facts and renderer settings in one process-wide State behind a single mutex. Memory
 * size and locale start empty and are filled by the first getter that needs them, unless a setter
 * got there first; the device identifier works the same way, with an empty string meaning unset.
 * Reachability differs: only an override is stored, and without one the network interfaces are
 * scanned at each call. The mutex is not recursive, so code that holds it must not call a public
 * function that locks it again.
 */
#include "platform/device/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/HostFile.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultScreenWidth = 540;
constexpr int kDefaultScreenHeight = 960;

struct State {
    std::mutex mutex;
    // Empty until first read or set; a failed read is stored as 0 and not tried again.
    std::optional<int> memory;
    std::optional<DeviceInfo::Locale> locale;
    std::string dataDir;
    std::string deviceId;
    int screenWidth = kDefaultScreenWidth;
    int screenHeight = kDefaultScreenHeight;
    std::optional<DeviceInfo::Area> safeArea;  // unset: the full screen
    // Holds an override only; scan results are not kept here.
    std::optional<NetworkReachability> reachability;
    int targetFrameRate = -1;
    int qualityLevel = 0;
    int vSyncCount = 1;
};

// A function-local static is built on first use, with thread-safe initialisation, so calls from
// other objects' static constructors work too.
State& S() {
    static State state;
    return state;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, and a plain char above 0x7F can be
    // negative, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool AllAlpha(std::string_view s) {
    // all_of is true for an empty range, so emptiness needs its own test.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// Accepts exactly the form NewDeviceId produces; upper-case digits are refused.
bool IsDeviceId(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Four 32-bit words of eight nibbles give 32 digits. Each word is written lowest nibble first, so
// 0x1234ABCD becomes "dcba4321".
std::string NewDeviceId() {
    std::random_device device;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = device();
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) id += kHex[bits & 0xF];
    }
    return id;
}

// Reads `dir`/device_id, or makes a new identifier and writes it there.
std::string LoadOrCreateDeviceId(const std::string& dir) {
    const fs::path file = fs::path(dir) / "device_id";
    std::error_code ec;
    HostFile::Result read = HostFile::Read(file.string(), 4096);
    // A missing file is the normal first run and gets a new identifier silently; a failed read or
    // malformed contents log a warning first.
    if (read.status != HostFile::Status::Missing) {
        // Without a newline find returns npos and substr keeps the whole text, so a missing final
        // newline is accepted.
        const std::string text = read.text.substr(0, read.text.find('\n'));
        if (read && IsDeviceId(text)) return text;
        Log::Warning("DeviceInfo: " + (read ? file.string() + " does not hold a device identifier" : read.error) +
                     "; making a new one");
    }
    std::string id = NewDeviceId();
    // The error code is not looked at here: if the folder is absent, opening the temporary file
    // fails and the warning below covers it.
    fs::create_directories(dir, ec);
    // The text goes to a neighbouring file that is then renamed over the target, so an interrupted
    // write does not leave a half-written device_id.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        // Flushed before the stream is tested, because a write error may show up only when the
        // buffer is written out.
        out.flush();
        if (!out) {
            Log::Warning("DeviceInfo: cannot write " + temp.string() + "; the device identifier lasts for this run only");
            return id;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) Log::Warning("DeviceInfo: cannot keep the device identifier in " + file.string() + ": " + ec.message());
    return id;
}

// One IPv4 or IPv6 interface that is up, running and not loopback is enough. This tells that a
// link exists, not that a remote host answers.
NetworkReachability SystemReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability result = NetworkReachability::NotReachable;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // getifaddrs gives a null address for an interface that has none.
        if (!it->ifa_addr) continue;
        const int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = it->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
            result = NetworkReachability::ReachableViaLocalAreaNetwork;
            // Leaves the loop instead of returning, so the list is still freed below.
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

int ReadSystemMemory() {
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    text << in.rdbuf();
    if (auto mb = DeviceInfo::ParseMemInfo(text.str())) return *mb;
    Log::Warning("DeviceInfo: cannot read the memory size from /proc/meminfo");
    return 0;
}

// The caller must hold the mutex. The reference points into State, so copy what is needed before
// unlocking, as Language and Region do by returning strings by value.
const DeviceInfo::Locale& CurrentLocale(State& s) {
    if (!s.locale) s.locale = DeviceInfo::LocaleFromEnvironment();
    return *s.locale;
}

}  // namespace

// The first line starting with the key decides the result, good or bad. "MemTotal: 16384000 kB"
// gives 16384000 / 1024 = 16000.
std::optional<int> DeviceInfo::ParseMemInfo(std::string_view text) {
    constexpr std::string_view kKey = "MemTotal:";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // After a last line without a newline this is one past the size, which ends the loop.
        pos = end + 1;
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
        long long kilobytes = 0;
        auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // Covers a line with no digits, a number too large for long long, and zero or negative
        // sizes.
        if (ec != std::errc() || kilobytes <= 0) return std::nullopt;
        std::string_view unit(rest, static_cast<size_t>(line.data() + line.size() - rest));
        while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.front()))) unit.remove_prefix(1);
        while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
        // A number without a unit is taken as kilobytes; a different unit rejects the line rather
        // than giving a wrongly scaled size.
        if (!unit.empty() && Lower(unit) != "kb") return std::nullopt;
        return static_cast<int>(kilobytes / 1024);
    }
    return std::nullopt;
}

// "es_AR.UTF-8@euro" is cut at the first "." or "@" to "es_AR", then split into "es" and "AR". A
// language that is not two or three letters fails the whole parse, while an unusable region is
// merely left empty.
std::optional<DeviceInfo::Locale> DeviceInfo::ParseLocale(std::string_view name) {
    // language[_territory][.codeset][@modifier]; "-" is taken as "_" for BCP 47 style names.
    if (name.empty()) return std::nullopt;
    std::string_view base = name.substr(0, name.find_first_of(".@"));
    // Must come before the length check, which would reject the one-letter "C".
    if (base == "C" || base == "POSIX") return Locale{"en", ""};
    const size_t sep = base.find_first_of("_-");
    const std::string_view language = base.substr(0, sep);
    if (language.size() < 2 || language.size() > 3 || !AllAlpha(language)) return std::nullopt;
    Locale locale{Lower(language), ""};
    if (sep != std::string_view::npos) {
        std::string_view region = base.substr(sep + 1);
        // Drops further parts, so "en_US_POSIX" yields "US".
        region = region.substr(0, region.find_first_of("_-"));
        if (region.size() == 2 && AllAlpha(region)) {
            for (char c : region) locale.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return locale;
}

// The first non-empty variable decides even when it cannot be parsed: LC_ALL="english" with
// LANG="es_AR" gives "en", not "es".
DeviceInfo::Locale DeviceInfo::LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        if (auto locale = ParseLocale(value)) return *locale;
        Log::Warning(std::string("DeviceInfo: cannot read the locale ") + variable + "=\"" + value + "\"; using English");
        return Locale{"en", ""};
    }
    return Locale{"en", ""};
}

std::string DeviceInfo::LanguageNameOf(std::string_view language) {
    // Several codes may share a name: "in" and "iw" are the older forms of "id" and "he", and
    // "hr", "sh" and "sr" give one name.
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"ca", "Catalan"},
        {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
        {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fi", "Finnish"},    {"fo", "Faroese"},
        {"fr", "French"},    {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "SerboCroatian"},
        {"hu", "Hungarian"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
        {"iw", "Hebrew"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
        {"nb", "Norwegian"}, {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
        {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"sv", "Swedish"}, {"th", "Thai"},
        {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
    };
    const std::string code = Lower(language);
    for (const auto& [iso, english] : kNames)
        if (iso == code) return std::string(english);
    return "Unknown";
}

int DeviceInfo::SystemMemorySize() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.memory) s.memory = ReadSystemMemory();
    return *s.memory;
}

void DeviceInfo::SetSystemMemorySize(int megabytes) {
    std::lock_guard lock(S().mutex);
    S().memory = megabytes;
}

std::string DeviceInfo::Language() {
    std::lock_guard lock(S().mutex);
    return CurrentLocale(S()).language;
}

// Takes no lock itself: Language locks and returns a copy, so locking here as well would deadlock.
std::string DeviceInfo::LanguageName() { return LanguageNameOf(Language()); }

std::string DeviceInfo::Region() {
    std::lock_guard lock(S().mutex);
    return CurrentLocale(S()).region;
}

// Stored as given, without the checks and case changes ParseLocale makes.
void DeviceInfo::SetLocale(const Locale& locale) {
    std::lock_guard lock(S().mutex);
    S().locale = locale;
}

std::string DeviceInfo::DeviceUniqueIdentifier() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Runs under the mutex, file access included, so threads asking at once get the same
    // identifier.
    if (s.deviceId.empty()) s.deviceId = s.dataDir.empty() ? NewDeviceId() : LoadOrCreateDeviceId(s.dataDir);
    return s.deviceId;
}

void DeviceInfo::SetDataDir(const std::string& dataDir) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.dataDir = dataDir;
    // Replaces an identifier already handed out, so set the folder before the first query if it
    // must not change. An empty folder clears it, and the next query makes one in memory.
    s.deviceId = dataDir.empty() ? "" : LoadOrCreateDeviceId(dataDir);
}

int DeviceInfo::ScreenWidth() {
    std::lock_guard lock(S().mutex);
    return S().screenWidth;
}

int DeviceInfo::ScreenHeight() {
    std::lock_guard lock(S().mutex);
    return S().screenHeight;
}

void DeviceInfo::SetScreenSize(int width, int height) {
    std::lock_guard lock(S().mutex);
    S().screenWidth = width;
    S().screenHeight = height;
}

DeviceInfo::Area DeviceInfo::SafeArea() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.safeArea) return *s.safeArea;
    // Worked out from the current size at each call, so it follows SetScreenSize until an area is
    // set.
    return Area{0, 0, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
}

void DeviceInfo::SetSafeArea(const Area& area) {
    std::lock_guard lock(S().mutex);
    S().safeArea = area;
}

NetworkReachability DeviceInfo::InternetReachability() {
    {
        // The inner scope releases the mutex before the scan, so slow system calls do not hold up
        // other getters.
        std::lock_guard lock(S().mutex);
        if (S().reachability) return *S().reachability;
    }
    return SystemReachability();
}

void DeviceInfo::SetInternetReachability(std::optional<NetworkReachability> value) {
    std::lock_guard lock(S().mutex);
    S().reachability = value;
}

std::string DeviceInfo::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#else
    return "Linux";
#endif
}

int DeviceInfo::TargetFrameRate() {
    std::lock_guard lock(S().mutex);
    return S().targetFrameRate;
}

void DeviceInfo::SetTargetFrameRate(int fps) {
    std::lock_guard lock(S().mutex);
    S().targetFrameRate = fps;
}

int DeviceInfo::QualityLevel() {
    std::lock_guard lock(S().mutex);
    return S().qualityLevel;
}

void DeviceInfo::SetQualityLevel(int level) {
    std::lock_guard lock(S().mutex);
    // Out-of-range presets are pulled to the nearest end: 5 becomes 2, -1 becomes 0.
    S().qualityLevel = std::clamp(level, 0, 2);
}

int DeviceInfo::VSyncCount() {
    std::lock_guard lock(S().mutex);
    return S().vSyncCount;
}

void DeviceInfo::SetVSyncCount(int count) {
    std::lock_guard lock(S().mutex);
    S().vSyncCount = std::clamp(count, 0, 4);
}

// These values must match the initialisers in State. The data folder is forgotten too, but a
// device_id file on disk stays and is read again after the next SetDataDir.
void DeviceInfo::ResetOverrides() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.memory.reset();
    s.locale.reset();
    s.dataDir.clear();
    s.deviceId.clear();
    s.screenWidth = kDefaultScreenWidth;
    s.screenHeight = kDefaultScreenHeight;
    s.safeArea.reset();
    s.reachability.reset();
    s.targetFrameRate = -1;
    s.qualityLevel = 0;
    s.vSyncCount = 1;
}

}  // namespace nl
