#pragma once
// A component bound to a spline that projects points on it, remembering where the previous
// projection ended so that a point moving along the track costs only a few steps per query.
// The race camera uses one to read the track's direction and banking at its own position.

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineSample.h"

namespace nl {

class SplineTracer : public Behaviour {
public:
    /// The spline traced, or null.
    SplineComputer* spline() const { return spline_.get(); }
    /// Binds to a spline (null unbinds); the next projection searches the whole range.
    void SetSpline(SplineComputer* spline);

    /// Range of fractions the projections keep to.
    double clipFrom = 0.0;
    double clipTo = 1.0;

    /// Projects a world point within [clipFrom, clipTo] into `result` (left as is without a
    /// spline); also kept as result(). Returns false without a spline.
    bool Project(const Vec3& point, SplineSample& result);
    /// The last projection's sample.
    const SplineSample& result() const {
        if (deferred_) {
            SplineComputer::Complete(pending_, result_);
            deferred_ = false;
        }
        return result_;
    }
    /// Fraction of the last projection (0..1).
    double GetPercent() const { return result_.percent; }
    /// Forgets the previous projection (after a teleport the whole range is searched anyway).
    void ResetHint() { hint_.Reset(); }

protected:
    /// Projects like Project but works out only the fraction now (GetPercent); result() makes
    /// the sample when it is first asked for. Returns false without a spline.
    bool ProjectFraction(const Vec3& point);

    ObjRef<SplineComputer> spline_;
    SplineComputer::Hint hint_;

private:
    mutable SplineSample result_;
    SplineComputer::DeferredSample pending_;
    mutable bool deferred_ = false;  // result_ is still to be made from pending_ (but for its percent)
};

}  // namespace nl
