#pragma once
// The recipes of the race content (content/recipes/): car models and level tracks, and what they
// give the race without the packaged configuration: the car and level tables and a car loader
// that builds the models by address.

#include <memory>
#include <string>
#include <vector>

#include "data/SOCoreSource.h"
#include "race/Game_SceneCtrl.h"
#include "world/CarRecipe.h"
#include "world/TrackRecipe.h"

namespace nl {

class RaceContent {
public:
    std::vector<CarRecipe> cars;
    std::vector<TrackRecipe> levels;  ///< by level number, 1 first

    /// Reads `dir`/cars.json and `dir`/levels/Level*.json; false with `error` on a bad file.
    bool Load(const std::string& dir, std::string& error);
    /// The committed recipe folder of this source tree.
    static std::string DefaultDir();
    /// The car recipe of `id`, or null.
    const CarRecipe* Car(int id) const;
    /// The car recipe whose address is `address`, or null.
    const CarRecipe* CarByAddress(const std::string& address) const;
    /// Car table, level table and race tuning consistent with the recipes.
    std::shared_ptr<SOCoreSource> MakeConfig() const;
    /// Builds car models by address from the recipes (for Game_SceneCtrl::carLoader).
    Game_SceneCtrl::CarLoader MakeCarLoader() const;
};

}  // namespace nl
