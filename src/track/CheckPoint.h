#pragma once
// An authoring marker that shows the shape of a check area (a disc, a ring sector or a rectangle)
// as a red, half-transparent mesh at the marker while IsGzimos is set.

#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace nl {

enum class CheckRange { Round = 0, Fan = 1, Rect = 2 };

class CheckPoint : public Behaviour {
public:
    /// Shape of the area.
    CheckRange checkRange = CheckRange::Round;
    /// Disc radius, m.
    float RoundRadio = 1;
    /// Sector angle, degrees.
    float FanEnagle = 90;
    /// Inner radius of the sector as a fraction of FanMaxRange.
    float FanMinRange = 0.5f;
    /// Outer radius of the sector, m.
    float FanMaxRange = 2;
    /// Rectangle size (x × z), m.
    float RectWidth = 2;
    float RectHeight = 2;
    /// Draw the marker.
    bool IsGzimos = true;

    /// Inner radius of the sector, m.
    float GetFanMinRange() const { return FanMaxRange * FanMinRange; }
    /// Colour the marker is drawn in: red at half opacity.
    static constexpr Color kGizmoColor{1, 0, 0, 0.5f};
    /// The marker's mesh, drawn at the marker's position (null while IsGzimos is off).
    std::shared_ptr<Mesh> CreateGizmoMesh() const;
};

}  // namespace nl
