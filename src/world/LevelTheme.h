#pragma once
// A level's look: sky, sun, fog, light, ground, horizon, scenery, road paint and what its deadly
// obstacles and pushable props look like. A level recipe names its theme ("theme": "coast");
// without one the levels rotate through the themes in order.
//
//   coast   coast by day: green hills, a blue sea to the horizon, palms, white clouds
//   canyon  desert canyon: orange sand and mesas, cacti and rocks, a hot low sun
//   dusk    city at dusk: a pink-violet sky, blocks with lit windows, a skyline, lamp posts
//   neon    neon night: stars and a moon, a dark plain, glowing posts and billboards

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace nl {

class Camera;

struct LevelTheme {
    enum class Ground { Hills, Dunes, Coast, City };
    enum class Horizon { Mountains, Mesas, Skyline, Islands };
    enum class Prop { Tree, Palm, Rock, Cactus, Lamp, Billboard, Building, NeonPost, Bush, Flowers, Hut };
    enum class Deadly { SpikedBlock, Barrel, Barrier };
    enum class Pushable { Cone, Crate, Box };

    std::string name;
    // Sky and light.
    Color skyTop, skyHorizon;
    Color sunDisc;            ///< sun or moon disc colour in the sky
    float sunSize = 3;        ///< disc diameter, degrees
    float sunGlow = 0.35f;
    float stars = 0;          ///< 0 none .. 1 a clear night
    Vec2 sunAngles{40, -30};  ///< pitch down and yaw of the light, degrees
    Color light;              ///< sunlight colour × intensity
    Color ambientSky, ambientGround;
    Color fog;
    float fogDensity = 0.0015f;  ///< exponential fog, 1/m
    // Ground.
    Ground ground = Ground::Hills;
    Color groundA, groundB;   ///< terrain colours, blended by noise
    Color verge;              ///< the strip beside the road
    Color water;              ///< the sea (coast)
    float hillHeight = 30;    ///< terrain relief away from the road, m
    // Horizon and clouds.
    Horizon horizon = Horizon::Mountains;
    Color horizonNear, horizonFar;
    int clouds = 14;
    Color cloud;
    // Scenery beside the road: kinds and their weights.
    std::vector<std::pair<Prop, float>> props;
    float propSpacing = 14;   ///< mean gap between props along each side, m
    // Road paint and structure.
    Color road, roadEdge, paint, kerbA, kerbB, rail, support;
    Deadly deadly = Deadly::Barrier;
    Pushable pushable = Pushable::Cone;
    Color glow;               ///< lit windows, lamps, neon

    /// The theme called `name`, or nullptr.
    static const LevelTheme* Find(const std::string& name);
    /// The theme level `level` (1-based) gets without a name in its recipe.
    static const LevelTheme& ForLevel(int level);
    /// Every theme name, in rotation order.
    static std::vector<std::string> Names();

    /// Sets fog, ambient light and the sky's sun and stars for this theme, and `camera`'s sky
    /// gradient (when given).
    void ApplyRenderSettings(Camera* camera) const;
};

}  // namespace nl
