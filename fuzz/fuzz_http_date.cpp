// The "Date" header of the probe sites.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sdk/HttpApi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)Nimbo::HttpApi::ParseHttpDate(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
