#pragma once
// The track builder: turns a rough reference spline or a row of hand-placed markers into a spline
// whose control points sit on the road surface (physics layer 6) at a fixed height, merges several
// builders' splines into one, and reports total lengths. A level designer runs the actions (from
// code or with tools/trackbuilder); none of them runs during a race.
//
// Snapping a point P with up vector N: a ray from P + 2N along -N for at most `u` m against the
// road; on a hit the point is the hit point + hit normal × yOffest (normal = the hit normal),
// otherwise P + normalised N × yOffest (normal = N). Snapped control points have size 1.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplinePoint.h"
#include "platform/spline/SplineSample.h"

namespace nl {

class GameObject;

class DotPoint : public Behaviour {
public:
    /// The reference spline.
    ObjRef<SplineComputer> spline;
    /// Draw the sample preview when selected.
    bool isDrawGizmosShow = false;
    /// Evenly spaced samples taken from `spline`.
    int sampleCount = 10;
    /// Radius of the preview spheres, m.
    float r = 0.5f;
    /// Length of the snapping ray and of the preview lines, m.
    float u = 10;
    /// Height of generated points above the road, m.
    float yOffest = 0;
    /// Parent of hand-placed markers.
    ObjRef<Transform> waypoints;
    /// Builders whose samples are merged, or whose lengths are summed.
    std::vector<ObjRef<DotPoint>> dotPointArr;
    /// Splines whose control points are concatenated.
    std::vector<ObjRef<SplineComputer>> sComputerArr;
    /// Preview colour.
    Color splineColor = Color::Green();

    /// `count` samples at fractions i / (count - 1); empty when count < 2 or count is not below the
    /// spline's raw sample count (or there is no spline).
    static std::vector<SplineSample> GetSamples(const SplineComputer* spline, int count);
    /// Snaps `p` (up vector `n`) to the road with this builder's `u` and `yOffest`.
    SplinePoint Snap(const Vec3& p, const Vec3& n) const;
    static SplinePoint Snap(const Vec3& p, const Vec3& n, float u, float yOffest);

    /// Marker objects "r_i" at the snapped samples, under a new object at the origin.
    GameObject* CreatorWayPoint();
    /// A new builder object with a Catmull-Rom spline through the snapped samples.
    GameObject* CreatorSnappedSpline();
    /// A new builder object with a copy of `spline` (type, points with size 1, sample rate).
    GameObject* CreatorSplineCopy();
    /// A new Catmull-Rom spline through the snapped children of `waypoints`.
    GameObject* CreatorSplineFromMarkers();
    /// One Catmull-Rom spline through the snapped samples of every builder of dotPointArr.
    GameObject* CreatorOneSpline();
    /// One B-spline through every control point of every spline of sComputerArr.
    GameObject* CreatorOneBSpline();
    /// Logs and returns the summed length of the splines of dotPointArr, m.
    float GetSplineLength();

    /// What the editor preview draws: a sphere of radius r per sample and four lines of length u.
    struct Preview {
        struct Sphere { Vec3 center; float radius; };
        struct Line { Vec3 from, to; };
        std::vector<Sphere> spheres;
        std::vector<Line> lines;
        Color color;
    };
    /// The preview (empty unless isDrawGizmosShow).
    Preview BuildPreview() const;

private:
    GameObject* NewSplineObject(const std::vector<SplinePoint>& points, SplineComputer::Type type,
                                Transform* parent, const char* name) const;
};

}  // namespace nl
