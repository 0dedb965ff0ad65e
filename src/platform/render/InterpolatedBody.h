#pragma once
// Drawn between physics steps. Physics moves bodies at 50 Hz and frames come at 60: drawn at its
// raw pose a car would stand still every fifth frame and judder. This component remembers its
// object's pose before each physics step; the renderer draws the object and everything under it
// at the pose blended from that one to the current one by the fraction of a step the clock holds
// (`Time::fixedInterpolation`), so motion is even from frame to frame, one step behind the
// simulation. Nothing here feeds back into the simulation: transforms are never written.

#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nl {

class InterpolatedBody : public Behaviour {
public:
    /// A move longer than this in one step is a teleport (rebirth, grid placing): drawn at once, m.
    float snapDistance = 12.0f;
    /// Faded out when a camera with `Camera::fadeNear` comes close (opponents' cars).
    bool fadeNearCamera = false;

    /// Where the object is drawn this frame (world).
    Vec3 drawnPosition() const;
    Quat drawnRotation() const;
    /// Drawn pose × inverse of the current pose: the renderer applies it to the subtree.
    Mat4 DrawDelta() const;

    /// Every enabled body.
    static const std::vector<InterpolatedBody*>& All();
    /// The enabled body on `c`'s object or nearest above it (nullptr: none): what it is drawn with.
    static const InterpolatedBody* Above(const Component& c);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Remember();
    Vec3 prevPosition_{0};
    Quat prevRotation_{1, 0, 0, 0};
};

NL_COMPONENT_ANCHOR(InterpolatedBody);

}  // namespace nl
