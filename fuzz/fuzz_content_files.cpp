// Content files: object templates (.prefab), scenes (.scene), the catalog and the configuration
// root. The first byte picks the kind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "data/SOCoreSource.h"
#include "platform/content/ContentStore.h"
#include "platform/content/PrefabAsset.h"
#include "platform/content/SceneAsset.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once, on the first input, and later inputs reuse the folder. The pattern is a local
    // array because mkdtemp overwrites its X characters.
    static const std::string folder = [] {
        nl::Log::SetEcho(false);
        char pattern[] = "/tmp/nl_fuzz_content_XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    // An empty input has no byte to pick a kind, and size - 1 would wrap.
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 4) {
        case 0: (void)nl::PrefabAsset::Parse(text, "Fuzz.prefab", error); break;
        case 1: (void)nl::SceneAsset::Parse(text, "Fuzz.scene", error); break;
        case 2: {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before Initialize reads the folder; trunc drops the previous input's catalog.
            std::ofstream(folder + "/catalog.json", std::ios::trunc) << text;
            nl::ContentStore::Initialize(folder, &error);
            break;
        }
        default:
            if (auto core = nl::SOCoreSource::FromJson(text, "SOCoreSource.asset", error)) core->Validate("SOCoreSource.asset", error);
            break;
    }
    return 0;
}
