// Track and car recipes (content/recipes). The first byte picks the kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/CarRecipe.h"
#include "world/TrackRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    if (data[0] % 2 == 0)
        (void)nl::TrackRecipe::FromJson(text, "Level.json", error);
    else
        (void)nl::CarRecipe::ListFromJson(text, "cars.json", error);
    return 0;
}
