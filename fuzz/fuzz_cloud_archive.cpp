// The cloud archive document: [{"key", "version", "data"}, ...].
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "sdk/google/QLMGoogleCloudArchiveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Nimbo::QLMGoogleCloudArchiveData doc;
    try {
        doc = Nimbo::QLMGoogleCloudArchiveData::Parse(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // What it writes, it reads back the same.
    const std::string written = doc.ToJson();
    if (Nimbo::QLMGoogleCloudArchiveData::Parse(written).ToJson() != written) __builtin_trap();
    return 0;
}
