#pragma once
// Race and garage tuning of the configuration root.

#include <vector>

#include "data/CameraConfig.h"
#include "data/RaceConfig.h"
#include "data/RaceUpGrade.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace nl {

/// Race and garage tuning with its defaults.
struct GameTotal_SO {
    RaceConfig raceConfig;                     ///< hover physics of the hover racer
    float explosionForce = 500;                ///< N·s base impulse of a car-to-car crash push
    int shakeCount_Y = 2;                      ///< not read
    int shakeCount_X = 2;                      ///< not read
    float shakeStrength = 0.5f;                ///< race camera shake strength (m)
    std::vector<int> carExp{2, 2, 1};          ///< value added per upgrade level of control, top speed, acceleration
    CameraConfig cameraConfig;                 ///< empty record
    std::vector<RaceUpGrade> raceUpGrade;      ///< per car line, the car model of each star
    std::vector<Color> raceColors;             ///< body colours picked at random for AI cars
    float respawnPercent = 0.003f;             ///< track fraction a rebirth point lies behind the crash point
    Vec2 aiSteer{3, 9};                        ///< s, range (x to y) before an AI car picks a new lateral target
    int systemMemorySize = 1024;               ///< MB, not read
    float maxspeed_limit = 400;                ///< km/h, upper clamp of every maximum speed set on a car
    float acceleration_limit = 15;             ///< used only by the tuning test operations
    float control_limit = 150;                 ///< clamp of the player car's control value
    float control_sensitivity = 100;           ///< steering sensitivity = control ÷ this
};

}  // namespace nl
