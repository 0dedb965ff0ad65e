#pragma once
// Position, rotation and scale shortcuts on a transform.

#include "platform/core/Transform.h"

namespace nl {

class TransformExtend {
public:
    /// Replaces the x coordinate of the local (`isLocal`) or world position.
    static void SetX(Transform& tr, float value, bool isLocal);
    /// Replaces the y coordinate of the local or world position.
    static void SetY(Transform& tr, float value, bool isLocal);
    /// Replaces the z coordinate of the local or world position.
    static void SetZ(Transform& tr, float value, bool isLocal);
    /// Puts the object at the origin of its parent (`isLocal`) or of the world.
    static void ResetPosition(Transform& tr, bool isLocal);
    /// No rotation relative to the parent (`isLocal`) or the world.
    static void ResetRotation(Transform& tr, bool isLocal);
    /// Local scale one.
    static void ResetScale(Transform& tr);
};

}  // namespace nl
