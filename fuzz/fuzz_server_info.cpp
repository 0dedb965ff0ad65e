// Server-info bodies: the mini server, the app user server, the old info path and the
// IP-geolocation answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "sdk/AreaData.h"
#include "sdk/HttpApi.h"
#include "sdk/ServerInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (nl::Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Nimbo::MiniServerInfoResult mini;
    Nimbo::MiniServerInfoResult::FromJson(text, mini);
    Nimbo::AppServerInfoResult app;
    Nimbo::AppServerInfoResult::FromJson(text, app);
    (void)Nimbo::HttpApi::ParseOldInfoBody(text);
    Nimbo::AreaData area;
    Nimbo::AreaData::FromJson(text, area);
    return 0;
}
