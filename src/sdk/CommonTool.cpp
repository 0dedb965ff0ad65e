/*
 * Sorts the configured channel into overseas or domestic, asking the bound SDK for its store only
 * when the channel alone does not decide. HttpApi chooses its addresses by the result.
 */
#include "sdk/CommonTool.h"

#include "sdk/AppConfig.h"
#include "sdk/NimboSdk.h"

namespace Nimbo {

bool CommonTool::IsSeaApp() {
    bool flag = false;
    switch (AppConfig::CHANNEL()) {
        case AppChannel::Vek:
        case AppChannel::Android_Light:
            // Needs a bound SDK, so these two channels cannot be classified before binding.
            flag = NimboSdk::Instance()->GetChannelName() == ChannelName::HuaWei_Sea;
            break;
        case AppChannel::Google:
        case AppChannel::IOSOverseas:
        case AppChannel::QLMGoogle:
        case AppChannel::IOS_MOLT_Sea:
            flag = true;
            break;
        default:
            break;
    }
    NimboSdk::Log(std::string("[CommonTool] IsSeaApp flag = ") + (flag ? "True" : "False"));
    return flag;
}

}  // namespace Nimbo
