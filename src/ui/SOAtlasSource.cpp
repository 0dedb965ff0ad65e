/*
 * Turns a JSON list of atlas names into a source object, then loads the atlases it names. FromJson
 * checks and copies the names without loading anything, so atlasDic stays empty until Init runs.
 * RegisterAssetType hands FromJson to the content store as the decoder for this type.
 */
#include "ui/SOAtlasSource.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "platform/ui/SpriteAtlas.h"

namespace nl {

std::shared_ptr<SOAtlasSource> SOAtlasSource::FromJson(const std::string& text, const std::string& file, std::string& error) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // check below reports it as well.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("atlases") || !j["atlases"].is_array()) {
        error = file + ": expected an object with an \"atlases\" array";
        return nullptr;
    }
    auto source = std::make_shared<SOAtlasSource>();
    // One bad entry rejects the whole list: for ["a", ""] the error names atlases[1] and the
    // caller gets null.
    for (size_t i = 0; i < j["atlases"].size(); ++i) {
        const nlohmann::json& name = j["atlases"][i];
        if (!name.is_string() || name.get<std::string>().empty()) {
            error = file + ": atlases[" + std::to_string(i) + "]: expected an atlas name";
            return nullptr;
        }
        source->atlasNames.push_back(name.get<std::string>());
    }
    return source;
}

void SOAtlasSource::RegisterAssetType() {
    static bool done = false;
    if (done) return;
    done = true;
    ContentStore::RegisterAssetType<SOAtlasSource>(
        [](const std::string& text, const std::string& file, std::string& error) { return FromJson(text, file, error); });
}

void SOAtlasSource::Init() {
    // A name listed twice is asked for twice but keeps one map entry.
    for (const std::string& name : atlasNames) {
        // SpriteAtlas::Get says why an atlas is missing.
        if (std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Get(name))
            atlasDic[name] = std::move(atlas);
    }
}

}  // namespace nl
