// The content packages' compare file "ABCompareInfo.txt" from the package server.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "content/ABUpdateMgr.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (nl::Log::SetEcho(false), true);
    (void)quiet;
    std::map<std::string, nl::ABInfo> entries;
    nl::ABUpdateMgr::GetRemoteABCompareFileInfo(std::string(reinterpret_cast<const char*>(data), size), entries);
    return 0;
}
