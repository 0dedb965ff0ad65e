#pragma once
// The SDK layer's enumerations, with their values as stored and compared, and their log names.

#include <string>

namespace Nimbo {

/// The distribution channel a build is made for (no value 0).
enum class AppChannel : int {
    Vek = 1, Google = 2, IOSInland = 3, IOSOverseas = 4, ByteDanceMiniGame = 5, Test = 6, WeChat = 7,
    ByteDanceMiniGameIOS = 8, OppoMini = 9, VivoMini = 10, QLMGoogle = 11, WeChat_ASC = 12, Vivo_ASC = 13,
    Oppo_ASC = 14, WeChat_KWAX = 15, Vivo_KWAX = 16, Oppo_KWAX = 17, Douyin_KWAX_Android = 18,
    Douyin_KWAX_IOS = 19, IOS_MOLT_China = 20, IOS_MOLT_Sea = 21, Android_Light = 22,
    Kuaishou_KWAX_Android = 23, Huawei_KWAX = 24, Bilibili_KWAX = 25,
};

/// Analytics event level.
enum class EventLevel : int {
    Level_0 = 0, Level_1, Level_2, Level_3, Level_4, Level_5, Level_6, Level_7, Level_8, Level_9, Level_10,
};

enum class BannerType : int { Bottom = 0, Top = 1 };

enum class PivotType : int {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2, MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    BottomLeft = 6, BottomCenter = 7, BottomRight = 8,
};

enum class PatchAdType : int { Center = 0, Bottom = 1, Custom = 2 };
enum class NetworkType : int { WIFI = 0, _5G = 1, _4G = 2, _3G = 3, _2G = 4, NO = 5, UnKnown = 6 };
enum class DeviceType : int { UnKnown = 0, Window = 1, Android = 2, Ios = 3, Mac = 4, Devtools = 5 };
enum class SpecialEventName : int { ShareAction = 1, TutorialFinish = 2 };
enum class ProductInfoType : int { InApp = 1, Subscribe = 2 };
enum class CallBackCode : int { IntersOnClose = 0 };
enum class RankType : int { Month = 0, Week = 1 };

/// Distribution-store channel ids; only these two carry behaviour in this program.
enum class ChannelName : int { Unknown = -1, HuaWei_Sea = 1182 };

/// Build stage of the app configuration.
enum class BuildType : int { Base = 0, Alpha = 1, Beta = 2, RC = 3, Release = 4 };

/// Log names: the member name, or the number for a value outside the enumeration.
std::string EnumName(AppChannel v);
std::string EnumName(EventLevel v);
std::string EnumName(BannerType v);
std::string EnumName(PivotType v);
std::string EnumName(PatchAdType v);
std::string EnumName(NetworkType v);
std::string EnumName(DeviceType v);
std::string EnumName(SpecialEventName v);
std::string EnumName(ChannelName v);
std::string EnumName(BuildType v);

}  // namespace Nimbo
