#pragma once
// A spline object: control points (position, normal, size) joined by a Catmull-Rom, B-spline or
// linear curve, open or closed.
//
// Fractions ("percent") are fractions 0..1 of the whole arc length, so equal steps of percent are
// equal distances along the track. After a change of the control points the curve is rebuilt
// lazily on the next query (or at once with Rebuild()). The build keeps:
//  - per segment the cubic coefficients of the curve (every type is a cubic polynomial per segment);
//  - a length table: each segment cut into `tableSteps` equal parameter steps, the arc length of
//    each step integrated with 5-point Gauss-Legendre. Percent maps to the curve parameter through
//    this table (linear inside a step), and back again the same way, so Project(Evaluate(p)) == p;
//  - the raw samples: `sampleRate` samples per segment at equal parameter steps.
// Projection finds the nearest table step (the polyline through the table's nodes), then refines
// the curve parameter with Newton steps on the true curve. A projection with a Hint starts from the
// previous result and walks downhill along the table, touching only a few steps per query.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/spline/SplinePoint.h"
#include "platform/spline/SplineSample.h"

namespace nl {

class SplineComputer : public Component {
public:
    enum class Type { CatmullRom, BSpline, Linear };
    /// Space the control points are given in: world, or the object's local space (the curve then
    /// follows the object when it moves).
    enum class Space { World, Local };

    /// Where a projection ended, so the next one nearby can start there.
    struct Hint {
        int step = -1;           ///< table step of the last result (-1: none yet)
        uint64_t build = 0;      ///< build number of the spline the step belongs to
        Vec3 lastPoint{0};       ///< the point last projected
        double from = 0, to = 1; ///< range of the last projection
        /// A point farther than this from the last one (metres) is searched on the whole spline.
        float jumpDistance = 20;
        /// Clears the hint: the next projection scans the whole range.
        void Reset() { step = -1; }
    };

    /// A projection whose sample is made only when asked for (ProjectDeferred, then Complete):
    /// the fraction at once, and what the sample is made of (the place on the curve and a copy
    /// of its segment), so a later change of the curve does not change the sample.
    struct DeferredSample {
        /// Fraction 0..1 of the projection.
        double percent = 0;

    private:
        friend class SplineComputer;
        int segment = -1;  ///< segment of the place; -1: `made` already holds the sample
        double u = 0;      ///< curve parameter of the place
        Vec3 a{0}, b{0}, c{0}, d{0};  ///< the segment's cubic
        Vec3 derivative{0};           ///< direction of travel there, not normalized
        Vec3 normal0{0}, normal1{0};  ///< the normals at the segment's ends
        float size0 = 1, size1 = 1;   ///< the width factors there
        SplineSample made;
    };

    Type type() const { return type_; }
    void SetType(Type type);
    Space space() const { return space_; }
    /// Changes the space of the points; their world placement is kept.
    void SetSpace(Space space);
    bool isClosed() const { return closed_; }
    /// Closes the curve (the last point joins the first) or opens it.
    void SetClosed(bool closed);
    /// Raw samples per segment (at least 1).
    int sampleRate() const { return sampleRate_; }
    void SetSampleRate(int rate);

    int pointCount() const { return int(points_.size()); }
    /// The control points in the given space.
    std::vector<SplinePoint> GetPoints(Space space = Space::World) const;
    SplinePoint GetPoint(int index, Space space = Space::World) const;
    /// Replaces every control point; `space` says how the given points are meant.
    void SetPoints(const std::vector<SplinePoint>& points, Space space = Space::World);
    /// Sets one point, growing the list when `index` is past the end.
    void SetPoint(int index, const SplinePoint& point, Space space = Space::World);
    void SetPointPosition(int index, const Vec3& position, Space space = Space::World);

    /// Rebuilds the curve now (queries rebuild on demand after changes anyway).
    void Rebuild() const;
    /// Bumped on every rebuild.
    uint64_t buildNumber() const;

    /// Number of raw samples: sampleRate per segment, plus the end point.
    int sampleCount() const;
    /// Raw sample `index` (0 .. sampleCount-1), in world space (valid until the curve changes).
    const SplineSample& GetSampleRaw(int index) const;

    /// Whole length of the curve, metres.
    float length() const;
    /// Length between two fractions, metres.
    float CalculateLength(double from = 0.0, double to = 1.0) const;
    /// The sample at fraction `percent` (clamped to 0..1) of the whole length.
    SplineSample Evaluate(double percent) const;
    void Evaluate(double percent, SplineSample& result) const;
    Vec3 EvaluatePosition(double percent) const;
    /// Fraction reached by travelling `distance` metres from `start` (negative goes back).
    /// Closed splines wrap around; open ones stop at their ends.
    double Travel(double start, float distance) const;

    /// Fraction of the point of the curve nearest to `point` (world), within [from, to].
    double Project(const Vec3& point, double from = 0.0, double to = 1.0) const;
    /// Same, filling `result` with the sample there.
    void Project(SplineSample& result, const Vec3& point, double from = 0.0, double to = 1.0) const;
    /// Projection that starts from `hint` (the previous result) and updates it. Scans the whole
    /// range only when the hint is empty, stale, for another range, or the point jumped far.
    void Project(SplineSample& result, const Vec3& point, Hint& hint, double from = 0.0, double to = 1.0) const;
    /// The same projection, but only its fraction is worked out now; Complete() makes the
    /// sample, bit for bit the one Project gives, also after the curve changed or went away.
    void ProjectDeferred(DeferredSample& result, const Vec3& point, Hint& hint, double from = 0.0, double to = 1.0) const;
    static void Complete(const DeferredSample& deferred, SplineSample& result);

private:
    struct Cubic { Vec3 a, b, c, d; };  // a + b t + c t^2 + d t^3
    struct Sphere { Vec3 center{0}; float radius = 0; };
    void MarkDirty() { dirty_ = true; }
    void EnsureBuilt() const;
    Vec3 ToWorld(const Vec3& p) const;
    Vec3 ToWorldDir(const Vec3& d) const;
    Vec3 LocalPoint(int i) const;  // control point in world space with open-end reflection / wrap
    int segmentCount() const;
    Vec3 CurvePos(double u) const;
    Vec3 CurveDeriv(double u) const;
    void SampleAt(double u, double percent, SplineSample& out) const;
    /// What SampleAt needs of the curve at `u` (a curve with segments).
    void Capture(double u, double percent, DeferredSample& out) const;
    /// Direction of travel at `u`, not normalized (at a cusp the chord around u).
    Vec3 TravelDirection(double u) const;
    /// The sample on segment `s` at `u` from the segment's cubic a..d, the direction of travel
    /// and the normals and width factors at the segment's ends (all but the percent).
    static void MakeSample(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& direction,
                           const Vec3& normal0, const Vec3& normal1, float size0, float size1, double u, int s,
                           SplineSample& out);
    /// The curve parameter `u` of the projection (searching from `hint` and updating it); false
    /// on a curve without segments.
    bool ProjectParameter(const Vec3& point, Hint& hint, double from, double to, double& u) const;
    double PercentToU(double percent) const;
    double UToPercent(double u) const;
    double StepDistance2(int step, const Vec3& p, double uFrom, double uTo, double& uOut) const;
    double Refine(const Vec3& p, double u, double uLo, double uHi) const;
    int ScanAll(const Vec3& p, double uFrom, double uTo, double& uBest) const;
    int WalkFrom(int step, const Vec3& p, double uFrom, double uTo, double& uBest) const;
    int StepOf(double u) const;

    Type type_ = Type::CatmullRom;
    Space space_ = Space::World;
    bool closed_ = false;
    int sampleRate_ = 10;
    std::vector<SplinePoint> points_;

    // Build cache (world space).
    mutable bool dirty_ = true;
    mutable uint64_t builtTransformVersion_ = 0;
    mutable uint64_t buildNumber_ = 0;
    mutable std::vector<Vec3> worldPos_;
    mutable std::vector<Vec3> worldNormal_;
    mutable std::vector<Cubic> cubics_;
    mutable int tableSteps_ = 16;         // table steps per segment
    mutable std::vector<Vec3> nodes_;     // curve positions at the table nodes
    mutable std::vector<double> nodeS_;   // arc length at each node, metres
    mutable std::vector<Sphere> bounds_;  // per segment, around its table nodes
    mutable std::vector<SplineSample> raw_;
    mutable double length_ = 0;
};

}  // namespace nl
