#pragma once
// The app configuration shipped with the build (built-in resource "NimboVexaTool_AppConfig"):
// channel, version, build type and date, and per-channel ids and credentials.

#include <string>

#include <nlohmann/json.hpp>

#include "sdk/SdkEnums.h"

namespace Nimbo {

class AppConfigAsset {
public:
    AppChannel CHANNEL = AppChannel::Vek;           ///< channel this build is for
    std::string BYTE_DANCE_VIDEO_AD_ID;             ///< advert id of another build
    std::string BYTE_DANCE_INTERS_AD_ID;            ///< advert id of another build
    std::string VERSION = "1.0.0";                  ///< app version text
    BuildType BUILD_TYPE = BuildType::Release;      ///< build stage
    std::string BUILD_DATE_TIME = "230830";         ///< build date as yymmdd
    int BYTE_DANCE_ANDROID_CHANNEL_ID = -1;
    int DOUYIN_KWAX_CHANNEL_ID = -1;
    int KUAISHOU_KWAX_CHANNEL_ID = -1;
    std::string KUAISHOU_APP_ID;
    bool KUAISHOU_GE_IS_ON = true;
    std::string KUAISHOU_GE_ACCESS_TOKEN;           ///< credential: never logged or dumped
    int KUAISHOU_GE_VERSION = 1;
    bool BYTE_DANCE_GE_IS_ON = true;
    std::string BYTE_DANCE_GE_ACCESS_TOKEN;         ///< credential: never logged or dumped
    std::string BYTE_DANCE_GE_AES_KEY;              ///< credential: never logged or dumped
    int BYTE_DANCE_GE_VERSION = 0;
    int HUAWEI_KWAX_CHANNEL_ID = -1;
    std::string HUAWEI_APP_ID;
    std::string HUAWEI_KUAIGAME_GE_ACCESS_TOKEN;    ///< credential: never logged or dumped
    int HUAWEI_KUAIGAME_GE_VERSION = 1;
    bool HUAWEI_KUAIGAME_GE_IS_ON = false;
    int OPPO_KWAX_CHANNEL_ID = -1;
    int BILIBILI_KWAX_CHANNEL_ID = -1;
    std::string BILIBILI_GE_ACCESS_TOKEN;           ///< credential: never logged or dumped
    int BILIBILI_GE_VERSION = 1;
    bool BILIBILI_GE_IS_ON = false;

    /// Reads the fields present in a JSON object (enumerations as numbers). A field of the wrong
    /// type keeps its default and is named in `error` (never with its value). False when the text
    /// is not a JSON object.
    static bool FromJson(const std::string& text, AppConfigAsset& out, std::string& error);
    /// The configuration as JSON for log lines and dumps: every field, credentials replaced by
    /// "***" when set (and "" when empty).
    nlohmann::ordered_json ToSafeJson() const;
};

}  // namespace Nimbo
