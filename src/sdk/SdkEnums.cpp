/*
 * Gives enumeration values their log names. Where the values run without gaps, a table is indexed
 * through NameAt; levels are built from their number, and the two scattered channel ids are
 * compared one by one. A value with no name comes back as its decimal number. The tables follow
 * the numeric order in the header, so a new enumerator needs its name at the matching place.
 */
#include "sdk/SdkEnums.h"

#include <array>
#include <string_view>

namespace Nimbo {
namespace {

// `first` is the value of the table's first entry. With first = 1, value 2 reads index 1, while
// value 0 gives index -1 and returns "0".
template <size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, int value, int first = 0) {
    int i = value - first;
    if (i >= 0 && i < static_cast<int>(N)) return std::string(names[static_cast<size_t>(i)]);
    return std::to_string(value);
}

}  // namespace

// Values start at 1, hence the offset: Test = 6 reads index 5. A name put in the middle would
// shift all later ones, and an array size larger than the list would leave empty names at the end.
std::string EnumName(AppChannel v) {
    static constexpr std::array<std::string_view, 25> names = {
        "Vek", "Google", "IOSInland", "IOSOverseas", "ByteDanceMiniGame", "Test", "WeChat",
        "ByteDanceMiniGameIOS", "OppoMini", "VivoMini", "QLMGoogle", "WeChat_ASC", "Vivo_ASC", "Oppo_ASC",
        "WeChat_KWAX", "Vivo_KWAX", "Oppo_KWAX", "Douyin_KWAX_Android", "Douyin_KWAX_IOS", "IOS_MOLT_China",
        "IOS_MOLT_Sea", "Android_Light", "Kuaishou_KWAX_Android", "Huawei_KWAX", "Bilibili_KWAX"};
    return NameAt(names, static_cast<int>(v), 1);
}
// Needs no table: 10 gives "Level_10", 11 gives "11".
std::string EnumName(EventLevel v) {
    int i = static_cast<int>(v);
    return i >= 0 && i <= 10 ? "Level_" + std::to_string(i) : std::to_string(i);
}
std::string EnumName(BannerType v) {
    static constexpr std::array<std::string_view, 2> names = {"Bottom", "Top"};
    return NameAt(names, static_cast<int>(v));
}
std::string EnumName(PivotType v) {
    static constexpr std::array<std::string_view, 9> names = {"UpperLeft", "UpperCenter", "UpperRight",
        "MiddleLeft", "MiddleCenter", "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"};
    return NameAt(names, static_cast<int>(v));
}
std::string EnumName(PatchAdType v) {
    static constexpr std::array<std::string_view, 3> names = {"Center", "Bottom", "Custom"};
    return NameAt(names, static_cast<int>(v));
}
std::string EnumName(NetworkType v) {
    static constexpr std::array<std::string_view, 7> names = {"WIFI", "_5G", "_4G", "_3G", "_2G", "NO", "UnKnown"};
    return NameAt(names, static_cast<int>(v));
}
std::string EnumName(DeviceType v) {
    static constexpr std::array<std::string_view, 6> names = {"UnKnown", "Window", "Android", "Ios", "Mac", "Devtools"};
    return NameAt(names, static_cast<int>(v));
}
// Also counted from 1, so TutorialFinish = 2 reads index 1.
std::string EnumName(SpecialEventName v) {
    static constexpr std::array<std::string_view, 2> names = {"ShareAction", "TutorialFinish"};
    return NameAt(names, static_cast<int>(v), 1);
}
// The values -1 and 1182 lie too far apart for a table; other ids, such as 5, are printed as
// numbers.
std::string EnumName(ChannelName v) {
    if (v == ChannelName::Unknown) return "Unknown";
    if (v == ChannelName::HuaWei_Sea) return "HuaWei_Sea";
    return std::to_string(static_cast<int>(v));
}
std::string EnumName(BuildType v) {
    static constexpr std::array<std::string_view, 5> names = {"Base", "Alpha", "Beta", "RC", "Release"};
    return NameAt(names, static_cast<int>(v));
}

}  // namespace Nimbo
