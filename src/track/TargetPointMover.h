#pragma once
// The steering target point of a car: a child of the track projector's object, so its local x is
// the lateral offset across the track (metres) that the car aims for.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nl {

class TargetPointMover : public Behaviour {
public:
    /// Where the point rests, local; reset to (0, 0, 0) whenever the component is enabled.
    Vec3 _startPosition{0};
    /// Goal of the last smooth move (local x), metres.
    float _targetOffset = 0;

    /// Slides the point sideways with the player's `input` (-1..1) at `offsetSpeed` m/s while it is
    /// within `criticalOffset` m of its rest (or the input points back toward the centre); beyond
    /// criticalOffset + 0.5 m it is pushed back toward the centre.
    void Move(float criticalOffset, float offsetSpeed, float input);
    /// One frame of a smooth move toward local (targetOffset, 0, 0) at rate `offsetSpeed` per second.
    void MoveToNewTargetPosition(float offsetSpeed, float targetOffset);
    /// Local x and the goal, each rounded to the nearest integer (halves to even), are equal.
    bool IsPointAchiveToTargetOffset() const;

    void OnEnable() override;

    /// Rounds to the nearest integer, halves to the even one (2.5 → 2, 3.5 → 4).
    static double RoundHalfEven(double v);
};

}  // namespace nl
