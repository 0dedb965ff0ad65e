/*
 * Lays out road meshes for driving tests and builds the car that runs on them. Straights, banked
 * turns and loops start at the shared cursor and heading and move the cursor to their end, so the
 * order of calls is the shape of the track; ramps and walls are placed from the cursor but leave
 * it alone. The advancing pieces also append their centre line to the route, the kind of point
 * list the lane keeper steers the front wheels along. Loops set trigger markers before and after
 * themselves, which the grip switch turns into the vehicle's ground grip.
 */
#include "TestTrack.h"

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace nl::testing {

namespace {
constexpr float kPi = 3.14159265f;

// Null for a collider whose object carries no marker; both trigger handlers rely on that to ignore
// other triggers.
GripMarker* MarkerOf(Collider& c) { return c.GetComponent<GripMarker>(); }
}  // namespace

void GripSwitch::OnTriggerEnter(Collider& other) {
    if (auto* m = MarkerOf(other); m && m->on && enabledMarkers) GetComponent<VehiclePhysics>()->gripGround = true;
}

void GripSwitch::OnTriggerExit(Collider& other) {
    // Leaving the "on" marker changes nothing, so grip lasts from the entry until the car has
    // cleared the "off" marker.
    if (auto* m = MarkerOf(other); m && !m->on && enabledMarkers) GetComponent<VehiclePhysics>()->gripGround = false;
}

void LaneKeeper::FixedUpdate() {
    if (!route || route->empty()) return;
    Vec3 p = transform().position();
    int n = int(route->size());
    // Follow the route forward: the nearest point within the next few metres.
    int best = index;
    float bestD = glm::length((*route)[size_t(index)] - p);
    // The search starts at the last index and looks at most 29 points on, never back. A later
    // stretch that passes close by, such as a loop's exit beside its entry, is not picked before
    // the car gets near it along the route.
    for (int i = index + 1; i < std::min(n, index + 30); ++i) {
        float d = glm::length((*route)[size_t(i)] - p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    index = best;
    // Near the end the target stays on the last point.
    Vec3 target = (*route)[size_t(std::min(n - 1, index + int(lookAhead)))];
    Vec3 local = transform().InverseTransformPoint(target);
    float len = glm::length(local);
    // x over length is the sine of the bearing to the target, so the result stays within
    // steerAngle either way. A target 3 m right and 4 m ahead gives 3/5, or 0.6 of steerAngle. The
    // length test avoids dividing by zero on top of the target.
    float angle = len > 1e-3f ? local.x / len * steerAngle : 0.0f;
    auto* vp = GetComponent<VehiclePhysics>();
    for (size_t i = 0; i < 2 && i < vp->wheels().size(); ++i) vp->wheels()[i]->steerAngle = angle;
}

Vec3 TestTrack::Forward() const { return math::AngleAxis(heading, math::kUp) * math::kForward; }
Vec3 TestTrack::Right() const { return math::AngleAxis(heading, math::kUp) * math::kRight; }

// Each centre gives a left vertex at an even index and a right one at the next odd index. `rights`
// needs an entry for every centre.
GameObject* TestTrack::Strip(const std::string& name, const std::vector<Vec3>& centres,
                             const std::vector<Vec3>& rights, float width, bool addToRoute) {
    std::vector<Vec3> verts;
    std::vector<uint32_t> idx;
    for (size_t i = 0; i < centres.size(); ++i) {
        verts.push_back(centres[i] - rights[i] * (width * 0.5f));
        verts.push_back(centres[i] + rights[i] * (width * 0.5f));
        if (i > 0) {
            // For i = 1 this gives triangles 0,2,1 and 1,2,3. Both are wound so that their normals
            // point up on a flat road, and inward in a loop.
            uint32_t a = uint32_t(2 * (i - 1)), b = a + 1, c = a + 2, d = a + 3;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    }
    auto* go = GameObject::Create(name);
    go->SetLayer(kRoadLayer);
    go->AddComponent<MeshCollider>()->SetMesh(std::move(verts), std::move(idx));
    if (addToRoute) {
        // Resample to about a metre.
        for (size_t i = 0; i + 1 < centres.size(); ++i) {
            float len = glm::length(centres[i + 1] - centres[i]);
            int steps = std::max(1, int(std::round(len)));
            // The segment's end is left out because the next segment or piece begins there, which
            // avoids duplicate points. A 10.4 m segment gives 10 points 1.04 m apart; one shorter
            // than a metre still gives its start, so the points of a 10 m loop lie about 0.4 m
            // apart.
            for (int k = 0; k < steps; ++k) route.push_back(math::Lerp(centres[i], centres[i + 1], float(k) / float(steps)));
        }
    }
    return go;
}

GameObject* TestTrack::Straight(float length) {
    std::vector<Vec3> c{cursor, cursor + Forward() * length};
    std::vector<Vec3> r{Right(), Right()};
    auto* go = Strip("straight", c, r, kWidth, true);
    cursor = c.back();
    return go;
}

GameObject* TestTrack::Ramp(float startOffset, float length, float height) {
    // The 2 cm lift keeps the ramp's foot from lying in the same plane as the road under it.
    Vec3 start = cursor + Forward() * startOffset + Vec3(0, 0.02f, 0);
    std::vector<Vec3> c{start, start + Forward() * length + Vec3(0, height, 0)};
    std::vector<Vec3> r{Right(), Right()};
    return Strip("ramp", c, r, kWidth, false);
}

GameObject* TestTrack::BankedTurn(float radius, float degrees, float bankDegrees) {
    // The centre lies to the right, so positive degrees turn right and the first point falls
    // exactly on the cursor.
    Vec3 centre = cursor + Right() * radius;
    std::vector<Vec3> c, r;
    // About one segment for every 2 degrees: 90 degrees gives 45, while 10 degrees still gets the
    // minimum of 8.
    int segments = std::max(8, int(degrees / 2));
    float arc = radius * degrees * math::kDeg2Rad;
    for (int i = 0; i <= segments; ++i) {
        float t = float(i) / float(segments);
        float yaw = heading + degrees * t;
        Quat q = math::AngleAxis(yaw, math::kUp);
        Vec3 fwd = q * math::kForward, right = q * math::kRight;
        Vec3 p = centre - right * radius;
        // Bank eases in and out over the first and last 15 m of the arc.
        float s = arc * t;
        // On a 60 m arc, s = 7.5 gives half the bank, s = 30 all of it and s = 55 a third. It is
        // zero at both ends, so the edges meet flat pieces without a step; an arc under 30 m never
        // reaches full bank.
        float ease = std::min({1.0f, s / 15.0f, (arc - s) / 15.0f});
        float bank = bankDegrees * std::max(0.0f, ease);
        Vec3 tilted = math::AngleAxis(-bank, fwd) * right;  // inside edge lowered
        c.push_back(p);
        r.push_back(glm::normalize(tilted));
    }
    auto* go = Strip("banked turn", c, r, kWidth, true);
    heading += degrees;
    cursor = c.back();
    return go;
}

GameObject* TestTrack::Loop(float radius, float shift) {
    Vec3 f = Forward(), right = Right();
    std::vector<Vec3> c, r;
    const int segments = 160;
    for (int i = 0; i <= segments; ++i) {
        float th = 2 * kPi * float(i) / float(segments);
        // The sideways shift grows with the angle, so the exit lands beside the entry. With radius
        // 10 and shift 12, a quarter of the way round is 3 m right, 10 m up and 10 m forward. A
        // shift smaller than the strip's width makes the two ends overlap.
        c.push_back(cursor + right * (shift * th / (2 * kPi)) + math::kUp * (radius * (1 - std::cos(th))) +
                    f * (radius * std::sin(th)));
        r.push_back(right);
    }
    // Entry marker switches grip on; exit marker switches it off when the car leaves it.
    auto marker = [&](const char* name, const Vec3& at, bool on) {
        auto* m = GameObject::Create(name);
        m->transform().SetPosition(at + Vec3(0, 2, 0));
        m->transform().SetRotation(math::AngleAxis(heading, math::kUp));
        auto* box = m->AddComponent<BoxCollider>();
        box->size = {kWidth, 4, 2};
        box->isTrigger = true;
        box->Rebuild();
        m->AddComponent<GripMarker>()->on = on;
    };
    // Placed while the cursor is still at the entry; the "off" marker needs it moved to the exit
    // first.
    marker("grip on", cursor - f * 6.0f, true);
    auto* go = Strip("loop", c, r, kWidth - 2, true);
    cursor = c.back();
    marker("grip off", cursor + f * 8.0f, false);
    return go;
}

GameObject* TestTrack::Wall(float ahead) {
    auto* w = GameObject::Create("wall");
    w->SetTag("Obstacle");
    // Half the 4 m height is added so that the wall stands on the road surface.
    w->transform().SetPosition(cursor + Forward() * ahead + Vec3(0, 2, 0));
    w->transform().SetRotation(math::AngleAxis(heading, math::kUp));
    auto* box = w->AddComponent<BoxCollider>();
    box->size = {kWidth + 4, 4, 0.3f};
    box->Rebuild();
    return w;
}

VehiclePhysics* TestTrack::MakeCar(const Vec3& position, float headingDegrees, float maxSpeedKmh,
                                   const std::string& name) {
    auto* car = GameObject::Create(name);
    car->SetTag("Car");
    car->SetLayer(10);
    // At this height the body's underside is 0.4 m above `position`. The wheel mounts are 0.55 m
    // up, within the 0.65 m that suspension distance and radius cover together.
    car->transform().SetPositionAndRotation(position + Vec3(0, 0.65f, 0), math::AngleAxis(headingDegrees, math::kUp));
    auto* body = car->AddComponent<BoxCollider>();
    body->size = {1.9f, 0.8f, 4.2f};
    body->center = {0, 0.15f, 0};
    body->Rebuild();
    car->AddComponent<Rigidbody>();
    auto* vp = car->AddComponent<VehiclePhysics>();
    auto* holder = GameObject::Create("WheelColliders", &car->transform());
    const char* names[] = {"FL", "FR", "RL", "RR"};
    // The front pair comes first, matching the lane keeper, which steers the first two wheels.
    const Vec3 at[] = {{-0.85f, -0.1f, 1.35f}, {0.85f, -0.1f, 1.35f}, {-0.85f, -0.1f, -1.35f}, {0.85f, -0.1f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
        auto* w = GameObject::Create(names[i], &holder->transform());
        w->transform().SetLocalPosition(at[i]);
        auto* wc = w->AddComponent<WheelCollider>();
        // The settings the content tool gives every wheel.
        wc->radius = 0.35f;
        wc->mass = 1000;
        wc->wheelDampingRate = 1;
        wc->suspensionDistance = 0.3f;
        wc->forceAppPointDistance = 0;
        wc->suspensionSpring = {50000, 10000, 0.5f};
        wc->forwardFriction = {0.4f, 1, 0.8f, 0.5f, 1};
        wc->sidewaysFriction = {0.2f, 1, 0.5f, 0.75f, 3};
    }
    // The wheels are never handed to the vehicle here, so they must be in place before it
    // initializes.
    vp->Initialize(0);
    vp->canControl = true;
    vp->StartEngine();
    vp->SetMaxSpeed(maxSpeedKmh);
    return vp;
}

}  // namespace nl::testing
