/*
 * Measures a car model's wheel meshes in world space and builds matching wheel colliders from
 * them. CreateWheels finds the wheel meshes, boxes the renderers of each one for the collider's
 * centre, takes the radius from a box's height and then fills in the collider and the wheel part.
 * Objects and components that already exist are looked up first and reused.
 */
#include "race/CarUtility.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/VehicleWheel.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

namespace nl {

namespace {

// Starts inside out, so the first point added sets both corners. Add moves every axis at once,
// which is why empty() can judge by x alone.
struct Bounds {
    Vec3 min{1e30f}, max{-1e30f};
    bool empty() const { return min.x > max.x; }
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
};

// World bounds of one mesh renderer (its mesh box through the object's matrix).
void AddRenderer(Bounds& b, const MeshRenderer& r) {
    if (!r.mesh) return;
    Vec3 lo = r.mesh->boundsMin(), hi = r.mesh->boundsMax();
    const Mat4& m = r.transform().localToWorldMatrix();
    // Bits 0, 1 and 2 of i choose the high or low side on x, y and z: i = 5 gives hi.x, lo.y,
    // hi.z. All eight corners are needed because a rotated matrix can make any of them the
    // outermost.
    for (int i = 0; i < 8; ++i) {
        Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        b.Add(Vec3(m * Vec4(c, 1)));
    }
}

// Mesh renderers only: trails and particles are other component types and stay out.
Bounds RenderedBounds(const GameObject& go) {
    Bounds b;
    for (MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>(true)) AddRenderer(b, *r);
    return b;
}

// Tests the direct children before going down into each subtree in turn; the starting object
// itself is not tested. A deeper match under an earlier child wins over a shallower one under a
// later child.
Transform* FindDeep(Transform& t, std::string_view name) {
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* c = t.GetChild(i);
        if (c->gameObject().name() == name) return c;
    }
    for (int i = 0; i < t.childCount(); ++i)
        if (Transform* found = FindDeep(*t.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

void CarUtility::ApplyWheelSettings(WheelCollider& wc, float radius) {
    wc.radius = radius;
    wc.mass = 1000;
    wc.wheelDampingRate = 1;
    wc.suspensionDistance = 0.3f;
    wc.forceAppPointDistance = 0;
    wc.suspensionSpring = JointSpring{50000, 10000, 0.5f};
    wc.forwardFriction = WheelFrictionCurve{0.4f, 1, 0.8f, 0.5f, 1};
    wc.sidewaysFriction = WheelFrictionCurve{0.2f, 1, 0.5f, 0.75f, 3};
}

bool CarUtility::CreateWheels(GameObject& car) {
    Transform* wheelsMesh = FindDeep(car.transform(), "WheelsMesh");
    if (!wheelsMesh) {
        Log::Error("创建失败,未找到车轮模型");
        return false;
    }
    std::vector<Transform*> wheels;
    for (int i = 0; i < wheelsMesh->childCount(); ++i) wheels.push_back(wheelsMesh->GetChild(i));

    Transform* holder = car.transform().Find(kWheelCollidersName);
    if (!holder) holder = &GameObject::Create(std::string(kWheelCollidersName), &car.transform())->transform();
    // The holder is reset on every run, so a moved or scaled one does not carry its old placement
    // into this run.
    holder->SetLocalPositionAndRotation(Vec3(0), math::Identity());
    holder->SetLocalScale(Vec3(1));

    for (Transform* wheel : wheels) {
        const std::string& name = wheel->gameObject().name();
        Bounds all = RenderedBounds(wheel->gameObject());
        Vec3 centre = all.empty() ? wheel->position() : all.centre();
        if (all.empty()) Log::Warning("CarUtility: wheel " + name + " has no mesh renderer; placed at its origin");

        // Stays in force when the wheel has neither a tyre mesh on its first child nor any other
        // rendered mesh.
        float radius = 0.35f;
        MeshRenderer* tyre = wheel->childCount() > 0 ? wheel->GetChild(0)->gameObject().GetComponent<MeshRenderer>() : nullptr;
        if (tyre && tyre->mesh) {
            Bounds b;
            AddRenderer(b, *tyre);
            radius = b.extents().y * wheel->localScale().y;
        } else if (!all.empty()) {
            radius = all.extents().y * wheel->localScale().y;
            Log::Warning("CarUtility: wheel " + name + " has no renderer on its first child; radius from its bounds");
        }

        // Slots are matched by name, so wheel names must differ within a model: a second wheel of
        // the same name would take over the first one's slot.
        Transform* slot = holder->Find(name);
        GameObject* go = slot ? &slot->gameObject() : GameObject::Create(name, holder);
        // Takes the rotation of the car, not of the wheel mesh, so a turned mesh does not tilt its
        // collider.
        go->transform().SetPositionAndRotation(centre, car.transform().rotation());
        WheelCollider* wc = go->GetComponent<WheelCollider>();
        if (!wc) wc = go->AddComponent<WheelCollider>();
        ApplyWheelSettings(*wc, radius);
        VehicleWheel* part = go->GetComponent<VehicleWheel>();
        if (!part) part = go->AddComponent<VehicleWheel>();
        part->wheelModel = wheel;
    }
    return true;
}

}  // namespace nl
