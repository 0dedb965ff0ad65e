#pragma once
// The sprite-atlas source: the list of the game's atlases, loaded once at boot. A content asset
// of type "SOAtlasSource" (JSON):
//
//     {"atlases": ["atlas_status"]}
//
// Init loads each atlas (address "SpriteAtlas/<name>") and files it under its name; an atlas that
// cannot be loaded is left out with a warning, and its images keep their colours.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nl {

class SpriteAtlas;

class SOAtlasSource {
public:
    static constexpr const char* kAssetTypeName = "SOAtlasSource";

    /// The atlas names, in file order.
    std::vector<std::string> atlasNames;
    /// The loaded atlases by name (filled by Init).
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlasDic;

    /// Loads and files every listed atlas (main thread).
    void Init();

    /// Reads the JSON text; null with `error` naming the place when it is not an atlas list.
    static std::shared_ptr<SOAtlasSource> FromJson(const std::string& text, const std::string& file, std::string& error);
    /// Registers the content store's decoder (idempotent).
    static void RegisterAssetType();
};

}  // namespace nl
