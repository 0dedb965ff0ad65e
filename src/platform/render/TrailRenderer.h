#pragma once
// A trail behind a moving object: the object's world positions of the last `time` seconds form a
// ribbon that faces the camera, narrowing from `startWidth` to `endWidth` and fading from
// `startColor` to `endColor`.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RingBuffer.h"
#include "platform/render/Material.h"

namespace nl {

class TrailRenderer : public Behaviour {
public:
    /// How long a point stays, s.
    float time = 0.5f;
    /// Width at the object and at the tail, m.
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    /// A new point is added once the object moved this far, m.
    float minVertexDistance = 0.1f;
    /// Adds points while true (the ribbon still shrinks away when false). Headless runs record
    /// none (Engine::headless): a trail is only ever drawn.
    bool emitting = true;
    BlendMode blend = BlendMode::Alpha;

    /// One recorded point.
    struct Point {
        Vec3 position;  ///< world, m
        float born;     ///< Time::time() when recorded, s
    };
    const RingBuffer<Point>& points() const { return points_; }
    /// Forgets every point (after a teleport such as a rebirth).
    void Clear() { points_.clear(); }
    int positionCount() const { return int(points_.size()); }

    static const std::vector<TrailRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RingBuffer<Point> points_;  // oldest first; keeps its memory as points come and go
};

}  // namespace nl
