#pragma once
// A car's way along the track (on child 0 of every car root): a track projector that follows the
// car's projection on the level's track spline, so it yields the car's progress and rides a little
// ahead of the car, and the steering target point, a child of the projector's object whose local x
// is the lane the car aims for. A second projector projects the target point itself.
//
// Per frame, after the other updates (LateUpdate): a running smooth lateral move takes one step
// toward its goal, and stops once the target point has arrived.

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineProjector.h"
#include "platform/spline/SplineSample.h"
#include "track/TargetPointMover.h"

namespace nl {

class S_Path : public Behaviour {
public:
    /// The level's track spline.
    ObjRef<SplineComputer> sComputer;
    /// Follows the car; reports the car's fraction 0..1.
    ObjRef<SplineProjector> sProjector;
    /// Projects the target point.
    ObjRef<SplineProjector> sProjectorTarget;
    /// The steering target point.
    ObjRef<TargetPointMover> _targetPointMover;
    /// Result buffer of the target point's projection.
    SplineSample _sSample;
    /// Goal (local x, m) and speed (per second) of the smooth lateral move.
    float _newTargetOffset = 0;
    float _offsetSpeed = 0;
    /// A smooth lateral move is running.
    bool _isMovingToNewTargetPosition = false;

    /// Builds the usual rig as child 0 of `carRoot`: this component with the track projector on it
    /// (riding `projectorAhead` m ahead of the car), a "TargetPoint" child with the target point
    /// and a "ProjectorTarget" child with the second projector.
    static S_Path* CreateRig(Transform& carRoot, float projectorAhead = 6.0f);

    /// Binds both projectors to the track (`track`, or `sComputer` when null) and makes `car` the
    /// projection target of the track projector.
    void Initialize(Transform* car, SplineComputer* track = nullptr);
    /// The car's fraction of the track, 0..1.
    float GetCurrentProgress() const { return float(GetCurrentProgress_D()); }
    double GetCurrentProgress_D() const;
    /// The target point's transform.
    Transform* TargetPoint() const;
    /// The track projector's transform.
    Transform* CurrentProjector() const;
    /// Projects the target point's world position on the track (fractions 0..1).
    const SplineSample& GetProjectorTargetSample();
    /// Forwards to the target point's Move.
    void MovePath(float criticalOffset, float offsetSpeed, float input);
    /// Stores `offsetSpeed`; moves the target point unless a smooth move is running.
    void ChangeHorizontalOffset(float criticalOffset, float offsetSpeed, float input);
    /// Starts a smooth move toward `targetOffset` unless one is running.
    void SetNewTargetOffset(float offsetSpeed, float targetOffset);
    /// One step of the smooth move.
    void MovePathToNewTargetOffset(float offsetSpeed, float targetOffset);
    /// The target point's arrival test.
    bool IsPointAchiveToTargetOffset() const;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace nl
