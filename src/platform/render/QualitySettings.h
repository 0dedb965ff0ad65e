#pragma once
// The three render-quality presets, lowest (0) to highest (2). The current level is the device's
// `DeviceInfo::QualityLevel()`; the renderer reads the preset of that level every frame.

#include <string>

namespace nl {

/// What one preset lets the renderer draw.
struct QualityPreset {
    std::string name;            ///< "Low", "Medium", "High"
    bool shadows = false;        ///< shadow map from the directional light
    int shadowMapSize = 0;       ///< px per side
    int particleBudget = 0;      ///< most live particles per particle system
    bool postProcessing = false; ///< chromatic-aberration pass
    float resolutionScale = 1;   ///< 3D picture size relative to the window (UI stays sharp)
    float farDetail = 1;         ///< scale of the meshes' draw distances (scenery, road markings)
};

class QualitySettings {
public:
    /// Number of presets (3).
    static int Count();
    /// The preset of a level (clamped to 0..Count()-1).
    static const QualityPreset& Preset(int level);
    /// The preset in force (from DeviceInfo::QualityLevel()).
    static const QualityPreset& Current();
    /// Current level, 0..2.
    static int GetQualityLevel();
    /// Sets the level (clamped) on the device facts.
    static void SetQualityLevel(int level);
};

}  // namespace nl
