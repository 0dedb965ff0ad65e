#pragma once
// One headless race of a level for tools and tests: the level built from its recipe, the player's
// car and the opponents loaded by the race controller, the start, and a driver for the player
// (PlaytestDriver: the autopilot by default, or a model of a person), stepped in frames of
// exactly 1/60 s, with a playtester's notes on the race (RaceWatch).

#include <cstdint>
#include <functional>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Player_Data.h"
#include "session/PlaytestDriver.h"
#include "session/RaceWatch.h"
#include "world/RaceContent.h"

namespace nl {

class Game_SceneCtrl;

class RaceSession {
public:
    struct Result {
        int level = 0;
        bool finished = false;     ///< the player crossed the finish
        int place = 0;             ///< the player's finishing place (0 when not finished)
        double sim_seconds = 0;    ///< simulated time until the finish or the limit
        double wall_seconds = 0;   ///< machine time of the race loop
        int frames = 0;
        int deaths = 0;            ///< the player's deadly crashes
        int rebirths = 0;          ///< the player's rebirths (crash, stray or reset)
        int opponents = 0;
        int opponents_finished = 0;
        float lowestBelowRoad = 0; ///< deepest any car got below the road, m (0: never)
        /// One hover racer of the level.
        struct Hover {
            bool finished = false;   ///< crossed the finish
            double time = 0;         ///< simulated time at its finish, s
            int rank = 0;            ///< its label's place at the end
            int falls = 0;           ///< fall resets
            int crashes = 0;         ///< crash resets
            float belowRoad = 0;     ///< deepest it got below the road, m (0: never)
            float endOffRoute = 0;   ///< distance from the route at the end, m
            bool endBelowRoad = false;  ///< under the road at the end
        };
        /// The first `hoverCount` entries (a fixed array: results cross process boundaries as bytes).
        static constexpr int kMaxHovers = 6;
        std::array<Hover, kMaxHovers> hovers{};
        int hoverCount = 0;
        /// The playtester's notes on the player's car (loops, falls, shoves, the HUD's place).
        RaceWatch::Figures playtest;
    };

    /// Level `level` (1-based) of `content`: with `contentRoot` its generated scene is loaded from
    /// that content folder and the cars are instantiated by address; without, the level and cars
    /// are built from the recipes in memory. Then the controller sets the race up. False when the
    /// level has no recipe, its scene does not load or set-up does not finish.
    bool Setup(const RaceContent& content, int level, uint32_t seed, int playerCar = 0,
               const std::string& contentRoot = "");
    /// The generated content folder of this build ("" when it was not generated).
    static std::string GeneratedContentDir();
    /// Starts the race and drives until the player finishes (then lets the opponents come in for
    /// up to `afterSeconds`) or `limitSeconds` of simulated time have passed.
    Result Run(float limitSeconds = 180, float afterSeconds = 0);
    /// Nitro charges the driver may fire.
    int nitroStock = 1;
    /// Who drives the player's car.
    PlaytestDriver::Model driver = PlaytestDriver::Model::Autopilot;
    /// The player record to race with (a career's: its car model, car line and upgrades); a new
    /// player's with `playerCar` when unset. Its nitro stock becomes `nitroStock`.
    std::optional<Player_Data> player;
    /// Skip render-only work (particles, trails, camera smoothing); results are the same either way.
    bool headless = true;
    /// The race controller of the set-up level.
    Game_SceneCtrl* ctrl() const;
    /// Called after every frame of Run with the frame's number (1 first) and the race time, s.
    std::function<void(int frame, double seconds)> onFrame;

private:
    int level_ = 0;
    uint32_t seed_ = 0;
    float roadWidth_ = 16;
    std::vector<std::pair<double, double>> loops_;  // (entry, exit) track fractions
};

}  // namespace nl
