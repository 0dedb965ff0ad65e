/*
 * Maps the marker's chosen shape and sizes to a mesh from MeshTools.
 */
#include "track/CheckPoint.h"

#include "platform/core/Transform.h"
#include "track/MeshTools.h"

namespace nl {

std::shared_ptr<Mesh> CheckPoint::CreateGizmoMesh() const {
    if (!IsGzimos) return nullptr;
    switch (checkRange) {
    case CheckRange::Round: return MeshTools::MeshRound(RoundRadio, 60);
    // The inner radius is passed in metres: the defaults give 2 × 0.5 = 1.
    case CheckRange::Fan: return MeshTools::MeshFan(FanEnagle, FanMaxRange, GetFanMinRange());
    case CheckRange::Rect: return MeshTools::MeshRect(transform().position(), RectWidth, RectHeight);
    }
    return nullptr;
}

}  // namespace nl
