/*
 * Both projections search from the shared hint_ and differ in when the sample is made.
 */
#include "platform/spline/SplineTracer.h"

namespace nl {

void SplineTracer::SetSpline(SplineComputer* spline) {
    spline_ = spline;
    // Build numbers of two splines can match, so an old step could pass as current.
    hint_.Reset();
}

bool SplineTracer::Project(const Vec3& point, SplineSample& result) {
    SplineComputer* s = spline_.get();
    if (!s) return false;
    s->Project(result_, point, hint_, clipFrom, clipTo);
    // Otherwise result() could overwrite this sample with an older pending one.
    deferred_ = false;
    result = result_;
    return true;
}

bool SplineTracer::ProjectFraction(const Vec3& point) {
    SplineComputer* s = spline_.get();
    if (!s) return false;
    s->ProjectDeferred(pending_, point, hint_, clipFrom, clipTo);
    result_.percent = pending_.percent;
    deferred_ = true;
    return true;
}

}  // namespace nl
