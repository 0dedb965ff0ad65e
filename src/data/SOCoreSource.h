#pragma once
// The configuration root: every designer-set table and tuning record, read from a JSON asset.

#include <memory>
#include <string>
#include <string_view>

#include "data/AudioConfig.h"
#include "data/CarsExcelItem.h"
#include "data/ComConstant.h"
#include "data/GameTotal_SO.h"
#include "data/LevelExcelItem.h"
#include "data/MultilingualExcelItem.h"
#include "data/PropExcelItem.h"
#include "data/TweenEffects_SO.h"

namespace nl {

/// The configuration root asset ("Assets/QR7740/SORes/SOassets/SOCoreSource.asset").
/// A key missing from the JSON keeps the field's default; a value of the wrong type fails the load.
struct SOCoreSource {
    /// Content type name of this asset in the catalog.
    static constexpr const char* kAssetTypeName = "SOCoreSource";

    MultilingualExcelData multilingualExcelData;  ///< text table
    PropExcelData propExcelData;                  ///< prop table (not read)
    CarsExcelData carsExcelData;                  ///< car table
    LevelExcelData levelExcelData;                ///< level table
    ComConstant comConstant;                      ///< common constants and template settings
    GameTotal_SO gameTotal_SO;                    ///< race and garage tuning
    TweenEffects_SO tweenEffects_SO;              ///< looping UI effect presets
    AudioConfig audioConfig;                      ///< sound name to clip address

    /// Reads the root from JSON text. On failure returns null and sets `error` to a text naming
    /// `source` and the place ("SOCoreSource.asset: carsExcelData.items[1].upValue: expected an array").
    static std::shared_ptr<SOCoreSource> FromJson(std::string_view text, const std::string& source,
                                                  std::string& error);
    /// Checks what the game relies on: car and level tables not empty, opponents that exist,
    /// speeds and limits above 0, colours that parse. False with `error` naming `source` and the
    /// field ("SOCoreSource.asset: levelExcelData.items[3].ai[1]: no car 42 in the car table").
    bool Validate(const std::string& source, std::string& error) const;
    /// Registers the asset type with the content store (idempotent).
    static void RegisterAssetType();
};

}  // namespace nl
