#pragma once
// Authoring helpers for car models (called by content tools).

#include <string_view>

namespace nl {

class GameObject;
class WheelCollider;

class CarUtility {
public:
    /// Name of the child that holds a car model's wheel colliders.
    static constexpr std::string_view kWheelCollidersName = "WheelColliders";

    /// Builds the wheel colliders of a car model from its "WheelsMesh" child: one object per wheel
    /// mesh under the "WheelColliders" holder, at the centre of the wheel's rendered bounds, with a
    /// wheel collider (the game's wheel settings; radius from the wheel's first child) and the
    /// vehicle's wheel part showing that mesh. Running it again updates the same objects.
    /// Returns false (and logs) when the model has no "WheelsMesh".
    static bool CreateWheels(GameObject& car);
    /// The wheel settings every car model gets (radius in m): mass 1000, damping 1, suspension
    /// 0.3 m with spring 50000 / damper 10000 / target 0.5, and the game's slip curves.
    static void ApplyWheelSettings(WheelCollider& wc, float radius);
};

}  // namespace nl
