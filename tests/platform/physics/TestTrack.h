#pragma once
// A driving test track built in code: road pieces laid from a cursor (flat straights, a ramp, a
// banked turn, a vertical loop bracketed by grip markers, a wall), all on the road layer 6, plus
// the route polyline a simple lane keeper steers along, and a car built like the game's cars.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/VehiclePhysics.h"

namespace nl::testing {

/// A trigger that switches grip ground on (entering it) or off (leaving it), like the game's grip markers.
class GripMarker : public Behaviour {
public:
    bool on = true;
};

/// On the car: reacts to grip markers as the game's car controller does.
class GripSwitch : public Behaviour {
public:
    bool enabledMarkers = true;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

/// Steers the front wheels toward a point on the route a few metres ahead of the car, the way the
/// game's car controller steers toward its target point (angle = x / |d| × 40°).
class LaneKeeper : public Behaviour {
public:
    const std::vector<Vec3>* route = nullptr;
    float lookAhead = 8;   // m
    float steerAngle = 40;  // degrees at full deflection
    int index = 0;
    void FixedUpdate() override;
};

class TestTrack {
public:
    static constexpr int kRoadLayer = 6;
    static constexpr float kWidth = 10;

    /// Where the next piece starts: road surface point and heading (degrees about Y).
    Vec3 cursor{0};
    float heading = 0;
    /// Route centre line in driving order, about every metre.
    std::vector<Vec3> route;

    GameObject* Straight(float length);
    /// A sloped sheet over the road ahead of the cursor rising `height` m over `length` m (the
    /// cursor stays: lay the straight underneath yourself).
    GameObject* Ramp(float startOffset, float length, float height);
    /// A turn to the right of `degrees` at radius `radius`, banked `bankDegrees` toward its inside.
    GameObject* BankedTurn(float radius, float degrees, float bankDegrees);
    /// A vertical loop of `radius`, shifted sideways by `shift` over one turn; grip markers before
    /// and after it (entering the first switches grip on, leaving the second switches it off).
    GameObject* Loop(float radius, float shift);
    /// A wall across the road `ahead` m in front of the cursor.
    GameObject* Wall(float ahead);

    Vec3 Forward() const;
    Vec3 Right() const;

    /// A car on the grid at `position` facing `headingDegrees`: box body, four wheel colliders
    /// with the game's wheel settings, vehicle component with the engine started.
    static VehiclePhysics* MakeCar(const Vec3& position, float headingDegrees, float maxSpeedKmh,
                                   const std::string& name = "car");

private:
    GameObject* Strip(const std::string& name, const std::vector<Vec3>& centres, const std::vector<Vec3>& rights,
                      float width, bool addToRoute);
};

}  // namespace nl::testing
