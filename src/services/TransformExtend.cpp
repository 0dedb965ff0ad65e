/*
 * Writes single coordinates or neutral values into a transform, with isLocal choosing parent or
 * world space.
 */
#include "services/TransformExtend.h"

namespace nl {
namespace {

// Reads the whole position, changes one component (0 x, 1 y, 2 z) and writes it back in the same
// space, so the other two coordinates keep their values.
void SetAxis(Transform& tr, int axis, float value, bool isLocal) {
    Vec3 p = isLocal ? tr.localPosition() : tr.position();
    p[axis] = value;
    if (isLocal) tr.SetLocalPosition(p);
    else tr.SetPosition(p);
}

}  // namespace

void TransformExtend::SetX(Transform& tr, float value, bool isLocal) { SetAxis(tr, 0, value, isLocal); }
void TransformExtend::SetY(Transform& tr, float value, bool isLocal) { SetAxis(tr, 1, value, isLocal); }
void TransformExtend::SetZ(Transform& tr, float value, bool isLocal) { SetAxis(tr, 2, value, isLocal); }

void TransformExtend::ResetPosition(Transform& tr, bool isLocal) {
    if (isLocal) tr.SetLocalPosition(Vec3(0));
    else tr.SetPosition(Vec3(0));
}

void TransformExtend::ResetRotation(Transform& tr, bool isLocal) {
    if (isLocal) tr.SetLocalRotation(math::Identity());
    else tr.SetRotation(math::Identity());
}

void TransformExtend::ResetScale(Transform& tr) { tr.SetLocalScale(Vec3(1)); }

}  // namespace nl
