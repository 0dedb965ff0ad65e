#pragma once
// The level of a race scene: the track spline, the start grid ("StartPoint" and its slot
// children), the parking slots ("EndPos", child i for place i + 1), the end camera pose and
// effects, the road material and the deadly obstacles (layer 15) the nitro passes through.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/spline/SplineComputer.h"

namespace nl {

class Material;

class Level : public Behaviour {
public:
    /// The track centre line.
    ObjRef<SplineComputer> sComputer;
    /// Track length, m (2000 until measured from the spline when the level is created).
    float SplineLength = 2000;
    /// "StartPoint": the player's start.
    ObjRef<Transform> startPoint;
    /// Children of "StartPoint" in order: the opponents' grid slots.
    std::vector<ObjRef<Transform>> startPoints;
    /// "EndPos": child i is the parking slot of place i + 1.
    ObjRef<Transform> EndPoint;
    /// Where the camera flies at the end.
    ObjRef<Transform> end_Cam;
    /// Finish effects: hidden while racing, shown at the end.
    std::vector<ObjRef<GameObject>> end_fx;
    /// The road material (may be absent).
    std::shared_ptr<Material> road_mat;
    /// Colliders of every object tagged "Impact".
    std::vector<ObjRef<Collider>> deathImpacts;
    /// Width of the road, m (a car farther out than half of it is off the road).
    float roadWidth = 16;

    /// Shows or hides every end effect.
    void ShowEndFx(bool show);
    /// Ignores contacts between `collider` and every deadly obstacle (nitro).
    void SetIgnoreLayerCollision(Collider& collider);
    /// Restores those contacts.
    void RestoreCollision(Collider& collider);
    /// Gathers the colliders of every object tagged "Impact" into deathImpacts.
    void FindDeathImpacts();
    /// The grid slots.
    const std::vector<ObjRef<Transform>>& StartPoints() const { return startPoints; }
    /// Track fraction of the finish line (the finish trigger projected on the track), 1 without one.
    double FinishPercent();

    /// Measures the spline, finds "StartPoint" and "EndPos", moves the obstacles to layer 15.
    void Awake() override;
    /// Hides the end effects; the road's face culling by memory tier.
    void Start() override;

private:
    double finishPercent_ = -1;  // found on first use
};

}  // namespace nl
