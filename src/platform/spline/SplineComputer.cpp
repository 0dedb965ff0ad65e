/*
 * Builds a curve from control points and answers queries by distance along it. Setters mark the
 * curve dirty; the next curve query calls EnsureBuilt, which makes one cubic per segment, a table
 * of nodes with running arc lengths, bounding spheres and ready samples. Inside, a place is `u`,
 * the segment index plus a fraction, while callers use the share of arc length from 0 to 1.
 * Projection finds the nearest table step by a full scan or a walk from a hint, then refines it on
 * the cubic. Helpers such as CurvePos read the caches as they stand, so their callers build first.
 */
#include "platform/spline/SplineComputer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"

namespace nl {

namespace {

// Distance reported for a step outside the searched range, so that it never wins a comparison.
constexpr double kInf = std::numeric_limits<double>::infinity();
// 5-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kGaussX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
// The weights add up to 2, the length of [-1, 1], which is why EnsureBuilt scales each sum by half
// a step.
constexpr double kGaussW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891, 0.2369268850561891};
// Steps a downhill walk looks ahead past a step that is not nearer (ripples of the table polyline).
constexpr int kLookAhead = 3;

// std::clamp(int(std::floor(x)), 0, last) without the library call: truncation equals floor for
// x >= 0, and every x below 0 clamps to 0 either way.
int ClampedFloor(double x, int last) { return std::clamp(int(x), 0, last); }

// Removes from `normal` its part along `dir` and scales the rest to length 1. `dir` must already
// have unit length, or the subtraction leaves a slanted result.
Vec3 Orthonormal(const Vec3& normal, const Vec3& dir) {
    Vec3 up = normal - dir * glm::dot(normal, dir);
    float len2 = glm::dot(up, up);
    if (len2 < 1e-12f) {
        // Normal along the direction (a vertical climb): take any perpendicular.
        up = glm::cross(dir, std::fabs(dir.y) < 0.99f ? math::kUp : math::kForward);
        // The two cross products together leave the part of the chosen axis that is perpendicular
        // to `dir`.
        up = glm::cross(up, dir);
        len2 = glm::dot(up, up);
        if (len2 < 1e-12f) return math::kUp;
    }
    return up / std::sqrt(len2);
}

}  // namespace

void SplineComputer::SetType(Type type) {
    if (type_ != type) {
        type_ = type;
        MarkDirty();
    }
}

// Reads the points in world space before `space_` changes and stores them back afterwards, so the
// curve stays where it is. With the order reversed, the old numbers would be read as if they were
// in the new space.
void SplineComputer::SetSpace(Space space) {
    if (space_ == space) return;
    std::vector<SplinePoint> world = GetPoints(Space::World);
    space_ = space;
    SetPoints(world, Space::World);
}

void SplineComputer::SetClosed(bool closed) {
    if (closed_ != closed) {
        closed_ = closed;
        MarkDirty();
    }
}

void SplineComputer::SetSampleRate(int rate) {
    // At least 1, because the rate is a divisor when the raw samples are made.
    rate = std::max(1, rate);
    if (sampleRate_ != rate) {
        sampleRate_ = rate;
        MarkDirty();
    }
}

std::vector<SplinePoint> SplineComputer::GetPoints(Space space) const {
    std::vector<SplinePoint> out;
    out.reserve(points_.size());
    for (int i = 0; i < pointCount(); ++i) out.push_back(GetPoint(i, space));
    return out;
}

// An index out of range gives a default point. When the spaces match, the stored values come back
// without passing through the transform.
SplinePoint SplineComputer::GetPoint(int index, Space space) const {
    if (index < 0 || index >= pointCount()) return {};
    SplinePoint p = points_[index];
    if (space_ == space) return p;
    const Transform& tr = transform();
    if (space == Space::World) {  // stored local, wanted world
        p.position = tr.TransformPoint(p.position);
        p.normal = tr.TransformDirection(p.normal);
    } else {
        p.position = tr.InverseTransformPoint(p.position);
        p.normal = tr.InverseTransformDirection(p.normal);
    }
    return p;
}

void SplineComputer::SetPoints(const std::vector<SplinePoint>& points, Space space) {
    points_.clear();
    points_.reserve(points.size());
    for (int i = 0; i < int(points.size()); ++i) SetPoint(i, points[i], space);
    // SetPoint marks the curve dirty too, but for an empty list the loop never runs and this is
    // the only mark.
    MarkDirty();
}

void SplineComputer::SetPoint(int index, const SplinePoint& point, Space space) {
    if (index < 0) return;
    // Writing past the end grows the list and fills the gap with default points: index 5 on 3
    // points gives 6, with 3 and 4 at their defaults.
    if (index >= pointCount()) points_.resize(index + 1);
    SplinePoint p = point;
    if (space != space_) {
        const Transform& tr = transform();
        if (space_ == Space::Local) {  // given world, stored local
            p.position = tr.InverseTransformPoint(p.position);
            p.normal = tr.InverseTransformDirection(p.normal);
        } else {
            p.position = tr.TransformPoint(p.position);
            p.normal = tr.TransformDirection(p.normal);
        }
    }
    points_[index] = p;
    MarkDirty();
}

void SplineComputer::SetPointPosition(int index, const Vec3& position, Space space) {
    // Reads the point in the caller's space, so SetPoint's conversion brings its normal back to
    // the stored space; the size is kept as well.
    SplinePoint p = index >= 0 && index < pointCount() ? GetPoint(index, space) : SplinePoint{};
    p.position = position;
    SetPoint(index, p, space);
}

int SplineComputer::segmentCount() const {
    int n = pointCount();
    if (n < 2) return 0;
    // A closed curve has one more segment, from the last point back to the first: 4 points give 4
    // segments instead of 3.
    return closed_ ? n : n - 1;
}

// Control point `i` in world space, also for the neighbours just outside the list that a cubic
// needs. There must be at least two points, which holds because EnsureBuilt asks only for existing
// segments. On a closed curve of 4 points, -1 wraps to 3 and 5 to 1.
Vec3 SplineComputer::LocalPoint(int i) const {
    int n = int(worldPos_.size());
    if (closed_) return worldPos_[((i % n) + n) % n];
    // Open ends: reflect the neighbour so Catmull-Rom and B-spline both start and end on the
    // first and last control point.
    if (i < 0) return 2.0f * worldPos_[0] - worldPos_[1];
    if (i >= n) return 2.0f * worldPos_[n - 1] - worldPos_[n - 2];
    return worldPos_[i];
}

void SplineComputer::Rebuild() const {
    dirty_ = true;
    EnsureBuilt();
}

// Builds first, so the number belongs to the current curve and not to one about to be replaced.
uint64_t SplineComputer::buildNumber() const {
    EnsureBuilt();
    return buildNumber_;
}

// Rebuilds the caches when a setter marked them dirty or, for locally stored points, when the
// transform has changed since the last build. The steps depend on each other: cubics need the
// world points, the table needs the cubics, and the raw samples need the finished table and
// length.
void SplineComputer::EnsureBuilt() const {
    if (!dirty_ && !(space_ == Space::Local && transform().version() != builtTransformVersion_)) return;
    dirty_ = false;
    // Hints remember this number, so raising it makes the next projection with an old hint search
    // the whole range.
    ++buildNumber_;
    if (space_ == Space::Local) builtTransformVersion_ = transform().version();

    int n = pointCount();
    worldPos_.resize(n);
    worldNormal_.resize(n);
    for (int i = 0; i < n; ++i) {
        SplinePoint p = GetPoint(i, Space::World);
        worldPos_[i] = p.position;
        worldNormal_[i] = p.normal;
    }
    int segs = segmentCount();
    cubics_.assign(segs, {});
    for (int s = 0; s < segs; ++s) {
        // Segment `s` runs between points `s` and `s + 1`; the outer two only shape it. The cubic
        // is stored as a + b*t + c*t^2 + d*t^3 with t from 0 to 1.
        Vec3 p0 = LocalPoint(s - 1), p1 = LocalPoint(s), p2 = LocalPoint(s + 1), p3 = LocalPoint(s + 2);
        Cubic& c = cubics_[s];
        switch (type_) {
        case Type::Linear:
            c = {p1, p2 - p1, Vec3(0), Vec3(0)};
            break;
        case Type::CatmullRom:
            // At t = 0 this gives p1 and at t = 1 the four terms add up to p2, so the curve passes
            // through its control points.
            c = {p1, 0.5f * (p2 - p0), 0.5f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3),
                 0.5f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3)};
            break;
        case Type::BSpline:
            // The curve passes near the inner control points, not through them. At an open start
            // p0 is 2*p1 - p2, so the first term becomes 6*p1 / 6 = p1.
            c = {(p0 + 4.0f * p1 + p2) / 6.0f, (p2 - p0) * 0.5f, (p0 - 2.0f * p1 + p2) * 0.5f,
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) / 6.0f};
            break;
        }
    }

    // One step describes a straight segment exactly. Curved ones get at least 16 even at a low
    // sample rate, since arc length and projection depend on this table: a rate of 10 gives 16, a
    // rate of 30 gives 30.
    tableSteps_ = type_ == Type::Linear ? 1 : std::max(16, sampleRate_);
    int steps = segs * tableSteps_;
    nodes_.assign(steps + 1, Vec3(0));
    nodeS_.assign(steps + 1, 0.0);
    if (n == 1) nodes_[0] = worldPos_[0];
    double h = 1.0 / tableSteps_;
    // The last node has u equal to the segment count, which CurvePos places on the last segment at
    // t = 1.
    for (int j = 0; j <= steps; ++j) nodes_[j] = CurvePos(j * h);
    for (int j = 0; j < steps; ++j) {
        // Integrates the curve's speed over the step. `nodeS_[j]` thus holds the distance from the
        // start to node j and never decreases, which the binary search in PercentToU relies on.
        double mid = (j + 0.5) * h, half = 0.5 * h, len = 0;
        for (int g = 0; g < 5; ++g) len += kGaussW[g] * glm::length(CurveDeriv(mid + half * kGaussX[g]));
        nodeS_[j + 1] = nodeS_[j] + len * half;
    }
    length_ = nodeS_.back();
    // A bounding sphere per segment over its table nodes lets a full search skip far segments.
    bounds_.assign(segs, {});
    for (int sg = 0; sg < segs; ++sg) {
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (int j = sg * tableSteps_; j <= (sg + 1) * tableSteps_; ++j) {
            lo = glm::min(lo, nodes_[j]);
            hi = glm::max(hi, nodes_[j]);
        }
        // Half the box diagonal, widened by 5% and 1e-3 to leave room for the curve bulging
        // between nodes. A diagonal of 10 gives a radius of 5.251.
        bounds_[sg] = {0.5f * (lo + hi), 0.5f * glm::length(hi - lo) * 1.05f + 1e-3f};
    }

    // Neighbouring segments share their joint sample: 3 segments at a rate of 10 give 31 samples.
    int rawCount = segs * sampleRate_ + 1;
    raw_.assign(rawCount, {});
    for (int i = 0; i < rawCount; ++i) {
        double u = double(i) / sampleRate_;
        // Samples are evenly spaced in `u`, not in distance, so their percents come from the
        // arc-length table.
        SampleAt(u, UToPercent(u), raw_[i]);
    }
    // Without points the count above is still 1, so the placeholder is dropped; a single point
    // keeps its one sample.
    if (n == 0) raw_.clear();
}

// With 3 segments, u = 2.25 means segment 2 at t = 0.25, and u = 3 means segment 2 at t = 1.
// Without segments the only point, or zero, is returned.
Vec3 SplineComputer::CurvePos(double u) const {
    int segs = int(cubics_.size());
    if (segs == 0) return worldPos_.empty() ? Vec3(0) : worldPos_[0];
    int s = ClampedFloor(u, segs - 1);
    float t = float(u - s);
    const Cubic& c = cubics_[s];
    return c.a + t * (c.b + t * (c.c + t * c.d));
}

// Derivative with respect to `u`, so its length is the speed along the segment and not 1.
Vec3 SplineComputer::CurveDeriv(double u) const {
    int segs = int(cubics_.size());
    if (segs == 0) return Vec3(0);
    int s = ClampedFloor(u, segs - 1);
    float t = float(u - s);
    const Cubic& c = cubics_[s];
    return c.b + t * (2.0f * c.c + 3.0f * t * c.d);
}

// Fills a whole sample at `u`. The percent is handed in, because callers such as Evaluate already
// know it and need not convert back.
void SplineComputer::SampleAt(double u, double percent, SplineSample& out) const {
    int segs = int(cubics_.size());
    out.percent = percent;
    if (segs == 0) {
        out = SplineSample{};
        // Set again, since the reset above cleared it.
        out.percent = percent;
        if (!worldPos_.empty()) {
            out.position = worldPos_[0];
            out.up = math::SafeNormalize(worldNormal_[0]) == Vec3(0) ? math::kUp : math::SafeNormalize(worldNormal_[0]);
            out.size = points_[0].size;
        }
        return;
    }
    int s = ClampedFloor(u, segs - 1);
    // On a closed curve of 4 points, segment 3 ends at point 0; on an open one the remainder
    // changes nothing.
    int s1 = (s + 1) % pointCount();
    const Cubic& c = cubics_[s];
    MakeSample(c.a, c.b, c.c, c.d, TravelDirection(u), worldNormal_[s], worldNormal_[s1], points_[s].size,
               points_[s1].size, u, s, out);
}

// Gives a direction that is not zero even where the derivative vanishes, because MakeSample
// normalizes it and a zero vector would become NaN. Its length is not 1.
Vec3 SplineComputer::TravelDirection(double u) const {
    Vec3 d = CurveDeriv(u);
    if (glm::dot(d, d) < 1e-12f) {
        // A cusp or repeated points: take the chord around u.
        double lo = std::max(0.0, u - 1e-3), hi = std::min(double(cubics_.size()), u + 1e-3);
        d = CurvePos(hi) - CurvePos(lo);
        if (glm::dot(d, d) < 1e-12f) d = math::kForward;
    }
    return d;
}

// Works from its arguments alone, so SampleAt and Complete get the same result from the same
// values. It leaves `percent` to the caller.
void SplineComputer::MakeSample(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& direction,
                                const Vec3& normal0, const Vec3& normal1, float size0, float size1, double u, int s,
                                SplineSample& out) {
    // The position with the same arithmetic as CurvePos on the segment.
    float t = float(u - s);
    out.position = a + t * (b + t * (c + t * d));
    out.direction = glm::normalize(direction);
    float tc = std::clamp(float(u - s), 0.0f, 1.0f);
    Vec3 normal = math::Lerp(normal0, normal1, tc);
    // The blended normal is neither of unit length nor square to the path, so it is corrected
    // here, and `right` is then derived from the corrected vector. Up (0, 1, 0) and direction (0,
    // 0, 1) give right (1, 0, 0).
    out.up = Orthonormal(normal, out.direction);
    out.right = glm::normalize(glm::cross(out.up, out.direction));
    out.size = math::Lerp(size0, size1, tc);
}

// Copies everything MakeSample needs, so Complete can run later without reading the spline, even
// if it has been rebuilt since. Needs at least one segment, which ProjectDeferred ensures by
// calling it only after a successful search.
void SplineComputer::Capture(double u, double percent, DeferredSample& out) const {
    int segs = int(cubics_.size());
    int s = ClampedFloor(u, segs - 1);
    int s1 = (s + 1) % pointCount();
    const Cubic& c = cubics_[s];
    out.percent = percent;
    out.segment = s;
    out.u = u;
    out.a = c.a;
    out.b = c.b;
    out.c = c.c;
    out.d = c.d;
    // Resolved now, because the fallback for a vanishing derivative has to evaluate the curve.
    out.derivative = TravelDirection(u);
    out.normal0 = worldNormal_[s];
    out.normal1 = worldNormal_[s1];
    out.size0 = points_[s].size;
    out.size1 = points_[s1].size;
}

void SplineComputer::Complete(const DeferredSample& p, SplineSample& out) {
    // A negative segment marks a sample that was already finished because the curve had no
    // segments.
    if (p.segment < 0) {
        out = p.made;
        return;
    }
    out.percent = p.percent;
    MakeSample(p.a, p.b, p.c, p.d, p.derivative, p.normal0, p.normal1, p.size0, p.size1, p.u, p.segment, out);
}

// Finds the table step that holds the wanted distance and interpolates inside it. With one step
// per segment and distances 0, 2, 6, percent 0.5 is distance 3: step 1, a quarter of the way, so u
// = 1.25. A curve of zero length spreads percent evenly over the segments.
double SplineComputer::PercentToU(double percent) const {
    int segs = int(cubics_.size());
    percent = std::clamp(percent, 0.0, 1.0);
    if (segs == 0) return 0;
    if (length_ <= 0) return percent * segs;
    double s = percent * length_;
    int steps = int(nodeS_.size()) - 1;
    int j = int(std::upper_bound(nodeS_.begin(), nodeS_.end(), s) - nodeS_.begin()) - 1;
    // At the full length the search runs past the last node, so the index is brought back to the
    // last step.
    j = std::clamp(j, 0, steps - 1);
    double ds = nodeS_[j + 1] - nodeS_[j];
    double f = ds > 0 ? std::clamp((s - nodeS_[j]) / ds, 0.0, 1.0) : 0.0;
    return (j + f) / tableSteps_;
}

// Inverse of PercentToU with the same linear interpolation: with distances 0, 2, 6, u = 1.25 gives
// 3 / 6 = 0.5.
double SplineComputer::UToPercent(double u) const {
    int segs = int(cubics_.size());
    if (segs == 0) return 0;
    if (length_ <= 0) return std::clamp(u / segs, 0.0, 1.0);
    int steps = int(nodeS_.size()) - 1;
    double x = u * tableSteps_;
    int j = ClampedFloor(x, steps - 1);
    double f = std::clamp(x - j, 0.0, 1.0);
    return std::clamp((nodeS_[j] + f * (nodeS_[j + 1] - nodeS_[j])) / length_, 0.0, 1.0);
}

int SplineComputer::sampleCount() const {
    EnsureBuilt();
    return int(raw_.size());
}

// The reference points into the cache and stays valid only until the next rebuild; an index out of
// range gives a shared default sample.
const SplineSample& SplineComputer::GetSampleRaw(int index) const {
    EnsureBuilt();
    static const SplineSample kEmpty{};
    if (index < 0 || index >= int(raw_.size())) return kEmpty;
    return raw_[index];
}

float SplineComputer::length() const {
    EnsureBuilt();
    return float(length_);
}

// Percent is already a share of arc length, so no integration is needed: 0.25 to 0.75 on 40 m is
// 20 m. The order of the ends does not matter, and on a closed curve the way across the seam is
// not considered.
float SplineComputer::CalculateLength(double from, double to) const {
    EnsureBuilt();
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    return float(std::fabs(to - from) * length_);
}

SplineSample SplineComputer::Evaluate(double percent) const {
    SplineSample s;
    Evaluate(percent, s);
    return s;
}

void SplineComputer::Evaluate(double percent, SplineSample& result) const {
    EnsureBuilt();
    percent = std::clamp(percent, 0.0, 1.0);
    SampleAt(PercentToU(percent), percent, result);
}

// Gives the same position as Evaluate without working out direction, normal and size.
Vec3 SplineComputer::EvaluatePosition(double percent) const {
    EnsureBuilt();
    return CurvePos(PercentToU(percent));
}

double SplineComputer::Travel(double start, float distance) const {
    EnsureBuilt();
    if (length_ <= 0) return std::clamp(start, 0.0, 1.0);
    double s = std::clamp(start, 0.0, 1.0) * length_ + distance;
    if (closed_) {
        // The remainder keeps the sign, so a backward move needs one length added. On a 10 m loop,
        // starting at 0.1 and moving -3 gives 1 - 3 = -2, then 8, so 0.8.
        s = std::fmod(s, length_);
        if (s < 0) s += length_;
    } else {
        s = std::clamp(s, 0.0, length_);
    }
    return s / length_;
}

// The end of the curve counts as part of the last step, so the result is a valid index for
// `nodes_[step + 1]` too.
int SplineComputer::StepOf(double u) const {
    int steps = int(nodes_.size()) - 1;
    return ClampedFloor(u * tableSteps_, std::max(0, steps - 1));
}

// Squared distance from `p` to the chord of one table step, cut to the range uFrom to uTo. `uOut`
// is interpolated along the chord, so on a bent curve it is only a first guess for Refine. For a
// step outside the range it is left unset.
double SplineComputer::StepDistance2(int step, const Vec3& p, double uFrom, double uTo, double& uOut) const {
    double u0 = double(step) / tableSteps_, u1 = double(step + 1) / tableSteps_;
    double uA = std::max(u0, uFrom), uB = std::min(u1, uTo);
    if (uA > uB) return kInf;
    // An end that is not cut can use the stored node, which saves evaluating the curve.
    Vec3 a = uA == u0 ? nodes_[step] : CurvePos(uA);
    Vec3 b = uB == u1 ? nodes_[step + 1] : CurvePos(uB);
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    uOut = uA + t * (uB - uA);
    Vec3 q = a + t * ab - p;
    return glm::dot(q, q);
}

double SplineComputer::Refine(const Vec3& p, double u, double uLo, double uHi) const {
    // Newton on f(u) = |C(u) - p|^2 inside the neighbouring steps; keeps the better end result.
    int segs = int(cubics_.size());
    auto seg = [&](double x) { return ClampedFloor(x, segs - 1); };
    auto dist2 = [&](double x) {
        int sg = seg(x);
        const Cubic& c = cubics_[sg];
        float t = float(x - sg);
        Vec3 q = c.a + t * (c.b + t * (c.c + t * c.d)) - p;
        return glm::dot(q, q);
    };
    double start = u;
    float startDist2 = 0;  // dist2(start), from the first step that evaluates the curve there
    for (int it = 0; it < 8; ++it) {
        // Looked up in each round, because a step of `u` may cross into the neighbouring segment.
        int sg = seg(u);
        const Cubic& k = cubics_[sg];
        float t = float(u - sg);
        Vec3 c = k.a + t * (k.b + t * (k.c + t * k.d)) - p;
        if (it == 0) startDist2 = glm::dot(c, c);
        Vec3 d = k.b + t * (2.0f * k.c + 3.0f * t * k.d);
        Vec3 e = 2.0f * k.c + 6.0f * t * k.d;
        // `g` and `h` are half the first and second derivative of the squared distance. On an
        // evenly run straight 10 m segment with `p` level with 3 m, u = 0.2 gives g = -10 and h =
        // 100, so the next u is 0.3.
        double g = glm::dot(c, d);
        double h = glm::dot(d, d) + glm::dot(c, e);
        // Without positive curvature the Newton step would not lead towards a minimum, so the
        // search stops here.
        if (h <= 1e-12) break;
        double next = std::clamp(u - g / h, uLo, uHi);
        if (std::fabs(next - u) < 1e-6) {  // a micrometre on a 10 m segment
            u = next;
            break;
        }
        u = next;
    }
    return dist2(u) <= startDist2 ? u : start;
}

// Searches the whole range and returns the nearest step, with its parameter in `uBest`. Unlike
// WalkFrom it cannot stop at a local minimum of the table polyline.
int SplineComputer::ScanAll(const Vec3& p, double uFrom, double uTo, double& uBest) const {
    int first = StepOf(uFrom), last = StepOf(uTo);
    double best = kInf;
    int bestStep = first;
    uBest = uFrom;
    auto scanSegment = [&](int sg) {
        // The first and last segment may be only partly inside the range.
        int j0 = std::max(first, sg * tableSteps_), j1 = std::min(last, (sg + 1) * tableSteps_ - 1);
        for (int j = j0; j <= j1; ++j) {
            double u = 0;
            double d = StepDistance2(j, p, uFrom, uTo, u);
            if (d < best) {
                best = d;
                bestStep = j;
                uBest = u;
            }
        }
    };
    int sgFirst = first / tableSteps_, sgLast = last / tableSteps_;
    // Nearest spheres first would need a sort; two passes (the segment nearest by its sphere's
    // centre, then every segment whose sphere can still hold a nearer point) do as well.
    int seed = sgFirst;
    float seedD = std::numeric_limits<float>::max();
    for (int sg = sgFirst; sg <= sgLast; ++sg) {
        // Measured to the sphere's surface, and negative when the point lies inside.
        float d = glm::distance(p, bounds_[sg].center) - bounds_[sg].radius;
        if (d < seedD) {
            seedD = d;
            seed = sg;
        }
    }
    // Scanned first so that `best` is already small and the next pass can skip more segments.
    scanSegment(seed);
    for (int sg = sgFirst; sg <= sgLast; ++sg) {
        if (sg == seed) continue;
        float d = glm::distance(p, bounds_[sg].center) - bounds_[sg].radius;
        // The surface distance is a lower bound for the segment. With best = 4, a sphere 3 m away
        // (9) is skipped; a point 3 m inside would also give 9, hence the test of the sign.
        if (d > 0 && double(d) * d > best) continue;
        scanSegment(sg);
    }
    return bestStep;
}

// Moves from a known step to ever nearer ones until none within the look-ahead is nearer. This
// finds a local minimum, so it suits only a point that has moved little since the hint was made.
int SplineComputer::WalkFrom(int step, const Vec3& p, double uFrom, double uTo, double& uBest) const {
    int first = StepOf(uFrom), last = StepOf(uTo);
    int steps = int(nodes_.size()) - 1;
    // The seam may be crossed only when the range covers the whole loop; otherwise the walk would
    // leave the range.
    bool wraps = closed_ && first == 0 && last == steps - 1;
    auto neighbour = [&](int j, int delta) -> int {
        int k = j + delta;
        if (wraps) return ((k % steps) + steps) % steps;
        return k < first || k > last ? -1 : k;
    };
    int cur = std::clamp(step, first, last);
    double curU;
    double curD = StepDistance2(cur, p, uFrom, uTo, curU);
    // A step measured once is never taken later: it was either not nearer than the step of its
    // time, or was that step, and the walk only ever gets nearer. So each step is measured at
    // most once; `seen` marks the measured ones by their offset from the start (-32 .. 31).
    uint64_t seen = 1ull << 32;
    int curOffset = 0;
    for (int guard = 0; guard < steps; ++guard) {
        bool moved = false;
        for (int dir : {1, -1}) {
            // With distances 5, 5.2 and 4.8 the first neighbour is no better, but the second is,
            // and the walk jumps straight to it.
            for (int k = 1; k <= kLookAhead && !moved; ++k) {
                int j = neighbour(cur, dir * k);
                // Steps farther out in this direction lie outside the range as well.
                if (j < 0) break;
                int offset = curOffset + dir * k;
                bool inWindow = offset >= -32 && offset < 32;
                // Outside the window the bit is 0, so such a step is never taken as seen and is
                // simply measured again.
                uint64_t bit = inWindow ? 1ull << (offset + 32) : 0;
                if (seen & bit) continue;
                seen |= bit;
                double u = 0;
                double d = StepDistance2(j, p, uFrom, uTo, u);
                if (d < curD) {
                    cur = j;
                    curOffset = offset;
                    curD = d;
                    curU = u;
                    moved = true;
                }
            }
            if (moved) break;
        }
        if (!moved) break;
    }
    uBest = curU;
    return cur;
}

double SplineComputer::Project(const Vec3& point, double from, double to) const {
    SplineSample s;
    Project(s, point, from, to);
    return s.percent;
}

void SplineComputer::Project(SplineSample& result, const Vec3& point, double from, double to) const {
    Hint hint;
    Project(result, point, hint, from, to);
}

// Shared search behind the projections: picks a full scan or a walk, refines the result and
// updates the hint. Returns false and leaves `u` alone when the curve has no segments.
bool SplineComputer::ProjectParameter(const Vec3& point, Hint& hint, double from, double to, double& u) const {
    EnsureBuilt();
    if (cubics_.empty()) {
        hint.step = -1;
        return false;
    }
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (from > to) std::swap(from, to);
    // The outer ends are set exactly instead of through the table, so a full range reaches both
    // ends without rounding.
    double uFrom = from == 0.0 ? 0.0 : PercentToU(from);
    double uTo = to == 1.0 ? double(cubics_.size()) : PercentToU(to);
    // A hint counts only for the same build, the same range and a point that moved no farther than
    // its jump distance; otherwise the walk could settle on the wrong branch of the curve.
    bool fresh = hint.step < 0 || hint.build != buildNumber_ || hint.from != from || hint.to != to ||
                 glm::distance(point, hint.lastPoint) > hint.jumpDistance;
    int step = fresh ? ScanAll(point, uFrom, uTo, u) : WalkFrom(hint.step, point, uFrom, uTo, u);
    double h = 1.0 / tableSteps_;
    // Allows the found step and one on either side: with 16 steps per segment, step 20 gives u
    // from 1.1875 to 1.375. On straight segments the chord is the curve, so no refinement follows.
    double lo = std::max(uFrom, (step - 1) * h), hi = std::min(uTo, (step + 2) * h);
    if (type_ != Type::Linear) u = Refine(point, u, lo, hi);
    // Worked out again, because refining may have moved `u` into a neighbouring step.
    hint.step = StepOf(u);
    hint.build = buildNumber_;
    // Updated at each call, so the jump distance limits the movement between two calls and not the
    // total.
    hint.lastPoint = point;
    hint.from = from;
    hint.to = to;
    return true;
}

void SplineComputer::Project(SplineSample& result, const Vec3& point, Hint& hint, double from, double to) const {
    double u = 0;
    if (!ProjectParameter(point, hint, from, to, u)) {
        // Without segments this gives the only control point, or a default sample when there is
        // none.
        SampleAt(0, 0, result);
        return;
    }
    SampleAt(u, UToPercent(u), result);
}

void SplineComputer::ProjectDeferred(DeferredSample& result, const Vec3& point, Hint& hint, double from, double to) const {
    double u = 0;
    if (!ProjectParameter(point, hint, from, to, u)) {
        SampleAt(0, 0, result.made);
        // Tells Complete to copy `made` instead of computing from the cubic fields, which are not
        // filled here.
        result.segment = -1;
        result.percent = result.made.percent;
        return;
    }
    Capture(u, UToPercent(u), result);
}

}  // namespace nl
