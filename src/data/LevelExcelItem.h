#pragma once
// A row of the level table: the opponents and the fog of one level.

#include <string>
#include <vector>

#include "data/ExcelDataBase.h"
#include "data/ExcelItemBase.h"

namespace nl {

/// Level table row; `id` is the 0-based level index (`level_sheet`).
struct LevelExcelItem : ExcelItemBase {
    std::string namer;         ///< not read
    std::string prefab;        ///< not read
    std::vector<int> ai;       ///< car ids of the AI opponents, one per opponent car
    bool isFog = false;        ///< fog on for this level
    std::string fog;           ///< fog colour as an HTML colour text ("#A0B8D0")
    float density = 0;         ///< fog density (exponential fog, 1/m)
    std::string skybox;        ///< not read
    std::string ambientColor;  ///< not read

    const std::string& namer_Attribute() const { return namer; }
    const std::string& prefab_Attribute() const { return prefab; }
    const std::vector<int>& ai_Attribute() const { return ai; }
    bool isFog_Attribute() const { return isFog; }
    const std::string& fog_Attribute() const { return fog; }
    float density_Attribute() const { return density; }
    const std::string& skybox_Attribute() const { return skybox; }
    const std::string& ambientColor_Attribute() const { return ambientColor; }
};

/// The level table; its row count is the number of levels.
struct LevelExcelData : ExcelDataBase<LevelExcelItem> {};

}  // namespace nl
