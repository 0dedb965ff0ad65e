// The remote operation config answer of the SDK ("rc_ad_banner", "rc_is_nos", ... as text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/M_Operation.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (nl::Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    nl::M_Operation::Instance().OnRequestRemoteConfigCompleted(text);
    (void)nl::M_Operation::ParseIntArray(text);
    return 0;
}
