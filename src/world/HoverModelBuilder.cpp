/*
 * Assembles a hover racer in code, from its collision box to its particle effects. BuildInto does
 * the work on a given object: it sets up the physics, hangs the visible parts on a "body" child,
 * adds the racing parts beside it, and last adds the race components, handing RaceAttribute
 * pointers to the children made before. Build wraps this for a new object, keeping it inactive
 * meanwhile. The hull mesh is computed from a few cross-sections, and small helpers make the mesh
 * parts, glowing materials and particle systems.
 */
#include "world/HoverModelBuilder.h"

#include <array>
#include <memory>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "race/AICarRace.h"
#include "race/DistanceCounter.h"
#include "race/RaceAttribute.h"
#include "services/Util.h"
#include "track/WaypointProgressTracker.h"

namespace nl {

namespace {

// The origin (where the lift's ray starts) sits this far above the keel, inside the hull: resting
// on the road the ray still finds it.
constexpr float kSink = 0.25f;

// One cross-section of the hull: half-width, keel and deck height at a length position (m).
struct Section {
    // z runs along the hull with the nose at the positive end; keel and deck are heights in the
    // body's frame, before the drop by kSink.
    float z, halfWidth, keel, deck;
};

// The hexagonal outline of a section, round from the left chine over the deck.
std::array<Vec3, 6> Ring(const Section& s) {
    const float w = s.halfWidth;
    // The chines sit 0.12 m above the keel. The tail section (half-width 0.78, keel 0.2, deck
    // 0.62) has chines at x = ±0.78, y = 0.32, deck edges at x = ±0.546 and keel edges at x =
    // ±0.468. HullMesh joins equal indices of neighbouring rings, so this order must be the same
    // for every section.
    return {Vec3(-w, s.keel + 0.12f, s.z), Vec3(-0.7f * w, s.deck, s.z), Vec3(0.7f * w, s.deck, s.z),
            Vec3(w, s.keel + 0.12f, s.z), Vec3(0.6f * w, s.keel, s.z), Vec3(-0.6f * w, s.keel, s.z)};
}

// A flat-shaded face (a convex polygon), its normal turned away from `centre`.
void Face(std::vector<MeshVertex>& v, std::vector<uint32_t>& idx, const std::vector<Vec3>& corners, const Vec3& centre,
          const Color& c) {
    Vec3 mid(0);
    for (const Vec3& p : corners) mid += p;
    mid /= float(corners.size());
    // The first three corners set the normal for the whole face, so a slightly warped quad still
    // shades flat. There must be at least three corners, in order round the outline.
    Vec3 n = math::SafeNormalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    if (glm::dot(n, mid - centre) < 0) n = -n;
    const uint32_t base = uint32_t(v.size());
    // Each face adds its own vertices, even where it shares corners with a neighbour; shared ones
    // would need one normal for several faces and lose the hard edges.
    for (const Vec3& p : corners) v.push_back({p, n, Vec2(0), c});
    // A fan from the first corner: four corners give triangles 0-1-2 and 0-2-3, six give four
    // triangles.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) idx.insert(idx.end(), {base, base + i, base + i + 1});
}

// The hull: a wedge nose, a wide mid-body and a cut-off tail, faceted.
std::shared_ptr<Mesh> HullMesh() {
    // Ordered from tail to nose; the caps below rely on the first being the tail and the last the
    // nose.
    const std::array<Section, 4> sections{{{-1.75f, 0.78f, 0.2f, 0.62f},
                                           {-0.2f, 0.86f, 0.15f, 0.6f},
                                           {1.0f, 0.62f, 0.16f, 0.45f},
                                           {1.85f, 0.16f, 0.24f, 0.3f}}};
    // Must lie inside the hull, as Face takes the side away from it as outward.
    const Vec3 centre(0, 0.4f, 0);
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    const Color white = Color::White();
    for (size_t s = 0; s + 1 < sections.size(); ++s) {
        const auto a = Ring(sections[s]), b = Ring(sections[s + 1]);
        for (size_t i = 0; i < 6; ++i) {
            // Wraps round, so the last side joins corner 5 to corner 0 and closes the hull. Three
            // gaps of six quads plus two caps make 84 vertices and 44 triangles.
            const size_t j = (i + 1) % 6;
            Face(v, idx, {a[i], a[j], b[j], b[i]}, centre, white);
        }
    }
    const auto tail = Ring(sections.front()), nose = Ring(sections.back());
    Face(v, idx, std::vector<Vec3>(tail.begin(), tail.end()), centre, white);
    Face(v, idx, std::vector<Vec3>(nose.begin(), nose.end()), centre, white);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "HoverHull";
    mesh->SetData(std::move(v), std::move(idx));
    // Face may flip a normal but leaves the index order as it was, so the winding is matched to
    // the normals here.
    mesh->OrientTrianglesToNormals();
    return mesh;
}

// The mesh and material are shared pointers: parts given the same material change together when it
// is edited.
GameObject* Part(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                 const Vec3& pos, const Vec3& euler = Vec3(0)) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(mat);
    go->transform().SetLocalPositionAndRotation(pos, math::Euler(euler));
    return go;
}

// Unlit with its own colour as emission, so the part keeps its brightness whatever the scene's
// light.
std::shared_ptr<Material> Glow(const Color& c, BlendMode blend = BlendMode::Opaque) {
    auto m = std::make_shared<Material>(c);
    m->lit = false;
    m->emission = c;
    m->blend = blend;
    return m;
}

ParticleSystem* Effect(const std::string& name, Transform* parent, const Color& c, float rate, const Vec3& pos,
                       const Vec3& euler, float speed, float life, float size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPositionAndRotation(pos, math::Euler(euler));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startColor = c;
    // Same colour at zero alpha, so particles fade out without shifting in hue.
    ps->endColor = Color(c.r, c.g, c.b, 0);
    ps->emissionRate = rate;
    ps->startLifetime = life;
    // Speed times lifetime gives the reach: the exhaust's 6 m/s for 0.25 s carries about 1.5 m,
    // the turbo flame's 12 m/s for 0.3 s about 3.6 m.
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->coneAngle = 12;
    return ps;
}

}  // namespace

GameObject* HoverModelBuilder::Build(const TrackRecipe::HoverRacer& look, const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    // Kept inactive so that no component wakes before BuildInto has filled in the fields it sets
    // after adding it.
    root->SetActive(false);
    BuildInto(*root, look);
    root->SetActive(true);
    return root;
}

void HoverModelBuilder::BuildInto(GameObject& root, const TrackRecipe::HoverRacer& look) {
    const Color paint = Util::ParseHtmlString(look.paint);
    const Color glow = Util::ParseHtmlString(look.glow);
    root.SetTag("Car");
    root.SetLayer(10);  // not road to its own rays; blocks rebirth spots like a car
    Transform* t = &root.transform();

    // Physics: a floating body, heavily damped so thrust settles at racing speed.
    auto* box = root.AddComponent<BoxCollider>();
    box->size = {1.7f, 0.5f, 3.6f};
    // The box is given in the root's frame, hence the subtraction: its centre is at 0.17 and it
    // spans -0.08 to 0.42, which is 0.17 to 0.67 in the body's frame.
    box->center = {0, 0.42f - kSink, 0};
    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(300);
    rb->SetDrag(10);
    rb->SetAngularDrag(8);
    rb->SetUseGravity(false);

    // The look.
    GameObject* body = GameObject::Create("body", t);
    // Everything under `body` is lowered by kSink, which leaves the root's origin inside the hull.
    // Children hung directly on `t` are placed in the root's frame and do not get this drop.
    body->transform().SetLocalPosition({0, -kSink, 0});
    auto hullMat = std::make_shared<Material>(paint);
    Part("Hull", &body->transform(), HullMesh(), hullMat, Vec3(0));
    auto glass = std::make_shared<Material>(Color(0.08f, 0.12f, 0.2f, 1));
    Part("Canopy", &body->transform(), Mesh::Box({0.7f, 0.22f, 1.1f}), glass, {0, 0.68f, 0.05f}, {-4, 0, 0});
    auto dark = std::make_shared<Material>(Color(0.12f, 0.12f, 0.15f, 1));
    for (float x : {-0.62f, 0.62f}) {
        // The roll changes sign with the side, so the two fins mirror each other.
        Part("Fin", &body->transform(), Mesh::Box({0.08f, 0.45f, 0.7f}), hullMat, {x, 0.8f, -1.35f}, {0, 0, x < 0 ? 12.0f : -12.0f});
        Part("Pod", &body->transform(), Mesh::Box({0.32f, 0.3f, 2.2f}), dark, {x * 1.3f, 0.3f, -0.5f});
    }
    // Glowing thrusters with their exhaust, and the stripe lights along the sides.
    auto thrusterMat = Glow(glow);
    for (float x : {-0.45f, 0.45f}) {
        Part("Thruster", &body->transform(), Mesh::Cylinder(0.2f, 0.2f, 10), thrusterMat, {x, 0.42f, -1.8f}, {90, 0, 0});
        Effect("Exhaust", &body->transform(), Color(glow.r, glow.g, glow.b, 0.8f), 40, {x, 0.42f, -1.95f}, {0, 180, 0}, 6,
               0.25f, 0.35f);
    }
    for (float x : {-0.81f, 0.81f}) Part("Stripe", &body->transform(), Mesh::Box({0.04f, 0.05f, 2.4f}), thrusterMat, {x, 0.34f, -0.1f});
    // The hover shimmer: a faint glowing sheet under the hull and light flickering down to the road.
    Part("ShimmerSheet", &body->transform(), Mesh::Box({1.3f, 0.02f, 3.0f}),
         Glow(Color(glow.r, glow.g, glow.b, 0.35f), BlendMode::Additive), {0, 0.1f, 0});
    Effect("Shimmer", &body->transform(), Color(glow.r, glow.g, glow.b, 0.45f), 60, {0, 0.12f, 0}, {90, 0, 0}, 1.2f, 0.18f,
           0.5f);

    // Racing parts.
    GameObject* scanner = GameObject::Create("scanner", t);
    scanner->transform().SetLocalPositionAndRotation({0, 0.3f, 1.7f}, math::Euler(30, 0, 0));
    GameObject* label = GameObject::Create("disCounter", t);
    label->transform().SetLocalPosition({0, 2.0f, 0});
    label->AddComponent<DistanceCounter>();
    GameObject* shield = Part("shield", t, Mesh::Sphere(2.2f, 12, 8), Glow(Color(glow.r, glow.g, glow.b, 0.2f), BlendMode::Additive),
                              {0, 0.4f, 0});
    // The shield, the turbo flame and the explosion are built complete but switched off;
    // RaceAttribute receives them below, so their effects need no building during the race.
    shield->SetActive(false);
    GameObject* flame = GameObject::Create("nitrogen", t);
    for (float x : {-0.45f, 0.45f})
        Effect("TurboFlame", &flame->transform(), Color(1, 0.55f, 0.15f, 1), 90, {x, 0.42f, -2.0f}, {0, 180, 0}, 12, 0.3f, 0.5f);
    flame->SetActive(false);
    GameObject* boom = GameObject::Create("explosion", t);
    Effect("Blast", &boom->transform(), Color(1, 0.5f, 0.1f, 1), 200, {0, 0.5f, 0}, {-90, 0, 0}, 8, 0.6f, 0.8f);
    boom->SetActive(false);

    // Comes after the children because it is given pointers to them. The tracker added below still
    // has no circuit; whoever builds the racer has to set one.
    auto* ra = root.AddComponent<RaceAttribute>();
    ra->rankInfo = label;
    ra->shield = shield;
    ra->nitrogen = flame;
    ra->explosion = boom;
    ra->body = &body->transform();
    ra->scanner = &scanner->transform();
    ra->raceSpeed = look.raceSpeed;
    root.AddComponent<WaypointProgressTracker>();
    root.AddComponent<AICarRace>();
}

}  // namespace nl
