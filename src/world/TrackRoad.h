#pragma once
// The road of a level, built from the track spline when the level loads: a band `width` metres
// wide across the spline's right vector (so it follows banking and loops), sampled every
// `sampleStep` metres, and closer where the road turns (a new cross-section at least every
// `maxTurn` degrees of its direction or up: a loop's road is smooth under a wheel at speed),
// as a static triangle-mesh collider on the object's layer (the road, 6) and meshes for drawing
// on the same cross-sections. Stretches listed in `gaps` (track fractions) are left open. The
// drawn road is in pieces of 40 cross-sections (children named "Track", drawn with this object's
// renderer's material): asphalt in `color` with grain, darker tyre tracks in three lanes, dusty
// edges and patches, shaded per vertex; beyond 140 m each piece draws a plain band.

#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjRef.h"
#include "platform/spline/SplineComputer.h"

namespace nl {

class TrackRoad : public Behaviour {
public:
    /// The spline the road follows (default: the one on this object).
    ObjRef<SplineComputer> spline;
    /// Road width, m.
    float width = 16;
    /// Distance between road cross-sections, m.
    float sampleStep = 3;
    /// Largest turn of the road between two cross-sections, degrees.
    float maxTurn = 2;
    /// Open stretches, pairs of track fractions.
    std::vector<std::pair<double, double>> gaps;
    /// Road colour.
    Color color{0.22f, 0.23f, 0.27f, 1};

    /// Builds (or rebuilds) the collider and the mesh.
    void Build();
    /// Number of triangles of the last build.
    int triangleCount() const { return triangles_; }

    void Awake() override;

private:
    int triangles_ = 0;
    std::vector<ObjRef<GameObject>> chunks_;
};

}  // namespace nl
