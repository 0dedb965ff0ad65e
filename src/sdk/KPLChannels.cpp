/*
 * Maps the configured app channel to a numeric id read from a JSON resource. GetChannelID loads
 * the resource on its first call into one object shared by the whole process, then picks a field
 * by channel; Reload drops that object so that the next call reads again. An id that was not read
 * stays at -1.
 */
#include "sdk/KPLChannels.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "sdk/AppConfig.h"
#include "sdk/SdkSettings.h"

namespace Nimbo {
namespace {

bool loaded = false;
std::unique_ptr<KPLChannels> asset;

void Load() {
    // Set before reading, so a missing or malformed resource is not read again on each call;
    // GetChannelID then answers -1 until Reload.
    loaded = true;
    std::string text;
    if (!SdkSettings::ReadResource("NimboVexaTool/KPLChannels.asset", text)) return;
    // With exceptions off, bad text yields a discarded value, which is_object rejects just like an
    // array or a number.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        nl::Log::Error("KPLChannels: NimboVexaTool/KPLChannels is not a JSON object; every channel id is -1");
        return;
    }
    asset = std::make_unique<KPLChannels>();
    auto read = [&](const char* name, int& field) {
        auto it = json.find(name);
        // A missing key or a non-integer such as "12" or 1.5 leaves the field at -1.
        if (it != json.end() && it->is_number_integer()) field = it->get<int>();
    };
    read("ByteDanceChannelID", asset->ByteDanceChannelID);
    read("DouyinKWAXChannelID", asset->DouyinKWAXChannelID);
    read("WechatChannelID", asset->WechatChannelID);
    read("WechatKWAXChannelID", asset->WechatKWAXChannelID);
    read("WechatASCChannelID", asset->WechatASCChannelID);
    read("OppoChannelID", asset->OppoChannelID);
    read("OppoASCChannelID", asset->OppoASCChannelID);
    read("OppoKWAXChannelID", asset->OppoKWAXChannelID);
    read("VivoChannelID", asset->VivoChannelID);
    read("VivoASCChannelID", asset->VivoASCChannelID);
    read("VivoKWAXChannelID", asset->VivoKWAXChannelID);
}

}  // namespace

int KPLChannels::GetChannelID() {
    if (!loaded) Load();
    if (!asset) return -1;
    const KPLChannels& a = *asset;
    switch (AppConfig::CHANNEL()) {
        // The plain and the IOS channel share one id, as do the two Douyin_KWAX channels below.
        case AppChannel::ByteDanceMiniGame:
        case AppChannel::ByteDanceMiniGameIOS: return a.ByteDanceChannelID;
        case AppChannel::WeChat: return a.WechatChannelID;
        case AppChannel::OppoMini: return a.OppoChannelID;
        case AppChannel::VivoMini: return a.VivoChannelID;
        case AppChannel::WeChat_ASC: return a.WechatASCChannelID;
        case AppChannel::Vivo_ASC: return a.VivoASCChannelID;
        case AppChannel::Oppo_ASC: return a.OppoASCChannelID;
        case AppChannel::WeChat_KWAX: return a.WechatKWAXChannelID;
        case AppChannel::Vivo_KWAX: return a.VivoKWAXChannelID;
        case AppChannel::Oppo_KWAX: return a.OppoKWAXChannelID;
        case AppChannel::Douyin_KWAX_Android:
        case AppChannel::Douyin_KWAX_IOS: return a.DouyinKWAXChannelID;
        default: return -1;
    }
}

void KPLChannels::Reload() {
    loaded = false;
    asset.reset();
}

}  // namespace Nimbo
