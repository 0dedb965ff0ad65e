#pragma once
// The root of a loaded car model: its track path (child 0, S_Path) and its driving controller
// (child 1, CarMover), the level's track spline and the start sample used as the fallback
// rebirth point.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineSample.h"
#include "track/S_Path.h"

namespace nl {

class CarMover;

class CarRace : public Behaviour {
public:
    /// Car table id.
    int carID = 0;
    /// The level's track spline.
    ObjRef<SplineComputer> sComputer;
    /// Track path on child 0.
    ObjRef<S_Path> sPath;
    /// Driving controller on child 1.
    ObjRef<CarMover> carMover;
    /// Track sample at the start position.
    SplineSample ssSpwan;

    /// Placement on the track at `position`: takes the level's spline, initialises the vehicle,
    /// binds the path, colours an opponent, stores the start sample.
    void Initialize(const Vec3& position);
    /// Race start of an opponent: label on, activation in AI mode.
    void AI_Go();
    /// Rebirth sample `back` (track fraction) behind the car's progress; the start sample below 0.
    SplineSample FindClosestPoint(float back) const;
    /// The rebirth sample for track fraction `q`: the start sample below 0, the track sample at q
    /// otherwise, but never past the finish line (a car reborn beyond it could never cross it).
    SplineSample RebirthSample(double q) const;
    /// Gives the car model's instance back to the content store.
    void AARelease();
    /// Strips the model for show in the garage: the track path and the rank label hidden, the
    /// vehicle physics, the rigid body and the drawing between physics steps removed, the body
    /// object back at local position zero.
    void GarageCar();

    /// Finds the path on child 0 and the controller on child 1 (when not set).
    void Resolve();

    void Awake() override;
};

}  // namespace nl
