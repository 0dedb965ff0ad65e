/*
 * Builds cars out of primitive meshes and components from a CarRecipe. Build makes a new root for
 * BuildInto, which adds the CarRace and a "CarMover" child carrying the physics, effects, sounds
 * and wheels; BuildPreview makes only the visible shape. Both kinds of car get their body from
 * BuildLook, so a change there shows in the race and in the preview. The child names are a
 * contract with CarMover::Awake, which finds the effects and the distance label by name, so the
 * whole tree is put together before the car is switched on.
 */
#include "race/CarModelBuilder.h"

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehiclePhysics.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/CarUtility.h"
#include "race/DistanceCounter.h"
#include "services/Util.h"
#include "track/S_Path.h"

namespace nl {

namespace {

// Position and rotation are local to the parent. Each part gets a material of its own, so changing
// one part's material leaves the others as they are.
GameObject* Part(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, const Color& c,
                 const Vec3& pos, const Vec3& euler = Vec3(0)) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::make_shared<Material>(c);
    go->transform().SetLocalPositionAndRotation(pos, math::Euler(euler));
    return go;
}

// The look of one star: body shape, spoiler, wheels, paint. Returns the painted body.
Transform* BuildLook(const CarRecipe& r, Transform* parent) {
    // A star below 1 counts as 1, which keeps the per-star terms below from going negative.
    const int star = std::max(1, r.star);
    Color paint = Util::ParseHtmlString(r.color);
    // Brighter paint and a lower, longer body per star.
    const float shine = 1.0f + 0.08f * float(star - 1);
    // Each channel is capped at 1 and alpha is forced to 1. At star 3 shine is 1.16, so a channel
    // of 0.5 becomes 0.58 and one of 0.9 stops at 1.
    paint = Color(std::min(1.0f, paint.r * shine), std::min(1.0f, paint.g * shine), std::min(1.0f, paint.b * shine), 1);
    // Star 1 is 0.75 high and 4.0 long, star 3 is 0.59 high and 4.3 long. The parts below are
    // placed from these two values, so they follow the body's shape.
    const float height = 0.75f - 0.08f * float(star - 1);
    const float length = 4.0f + 0.15f * float(star - 1);
    GameObject* body = Part("carBody", parent, Mesh::Box({1.85f, height, length}), paint, {0, 0.15f, 0});
    const Color glass(0.15f, 0.2f, 0.3f, 1);
    Part("Cabin", &body->transform(), Mesh::Box({1.5f, 0.5f, 1.9f - 0.1f * float(star - 1)}), glass,
         {0, height * 0.5f + 0.25f, -0.2f});
    if (star >= 2) {
        const Color dark(0.1f, 0.1f, 0.12f, 1);
        Part("Spoiler", &body->transform(), Mesh::Box({1.8f, 0.08f, 0.45f}), star >= 3 ? paint : dark,
             {0, height * 0.5f + 0.45f, -length * 0.5f + 0.25f});
        // The posts reach 0.42 above the body's top, just into the wing, whose underside is at
        // 0.41.
        for (float x : {-0.7f, 0.7f})
            Part("SpoilerPost", &body->transform(), Mesh::Box({0.08f, 0.4f, 0.12f}), dark,
                 {x, height * 0.5f + 0.22f, -length * 0.5f + 0.25f});
    }
    if (star >= 3) Part("Splitter", &body->transform(), Mesh::Box({1.9f, 0.06f, 0.5f}), Color(0.1f, 0.1f, 0.12f, 1),
                        {0, -height * 0.5f, length * 0.5f});
    // BuildInto stores this as CarMover's carBody, whose renderer AI_RandomColor recolours; cabin
    // and spoiler have renderers of their own and keep their colours.
    return &body->transform();
}

// With a lifetime of 0.4 s, about rate × 0.4 particles live at once: 200 gives some 80, 8 gives
// about 3.
GameObject* Effect(const std::string& name, Transform* parent, const Color& c, float rate, const Vec3& pos) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(pos);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startColor = c;
    ps->emissionRate = rate;
    ps->startLifetime = 0.4f;
    ps->startSize = 0.3f;
    return go;
}

}  // namespace

GameObject* CarModelBuilder::Build(const CarRecipe& recipe, Transform* parent) {
    GameObject* root = GameObject::Create("Car_" + std::to_string(recipe.id), parent);
    // The root stays off until BuildInto has returned, so the finished car is switched on as a
    // whole.
    root->SetActive(false);
    BuildInto(*root, recipe);
    root->SetActive(true);
    return root;
}

// Adds the car to an object the caller already has and leaves that object's own active state
// alone; only the "CarMover" child is switched off and on here.
void CarModelBuilder::BuildInto(GameObject& rootObject, const CarRecipe& recipe) {
    GameObject* root = &rootObject;
    auto* carRace = root->AddComponent<CarRace>();
    carRace->carID = recipe.id;
    S_Path* path = S_Path::CreateRig(root->transform(), 20.0f);

    GameObject* car = GameObject::Create("CarMover", &root->transform());
    car->SetActive(false);  // wakes once every part is there
    car->SetTag("Car");
    // CarMover looks for cars on layer 10 when it checks whether a rebirth spot is taken, so a car
    // on another layer would be missed.
    car->SetLayer(10);
    car->transform().SetLocalPosition({0, 0.65f, 0});
    // CarMover::Awake keeps the first non-trigger collider on this object, and the ghost and nitro
    // collision rules act on that one.
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {1.9f, 0.8f, 4.2f};
    box->center = {0, 0.15f, 0};
    car->AddComponent<Rigidbody>();
    auto* vp = car->AddComponent<VehiclePhysics>();
    vp->settings.finalDriveRatio = float(recipe.acceleration);
    vp->finalRatio = float(recipe.acceleration);
    auto* mover = car->AddComponent<CarMover>();
    mover->carRace = carRace;
    mover->carBody = BuildLook(recipe, &car->transform());
    // Starting values: ActivateRace replaces them from the car table, and falls back on them when
    // no row is found.
    mover->maxSpeed = mover->defalutMaxSpeed = float(recipe.maxSpeed);
    // The ratio CarMover returns to after nitro has doubled finalRatio, so it must match the value
    // given to the vehicle above.
    mover->default_finalRatio = float(recipe.acceleration);
    // Slot 0 is played for the player's car and slot 1 for an opponent's; ActivateRace stops the
    // other one.
    for (int i = 0; i < 2; ++i) {
        auto* src = car->AddComponent<AudioSource>();
        src->loop = true;
        mover->carSource[size_t(i)] = src;
    }
    GameObject* wind = Effect("windlines", &car->transform(), Color(1, 1, 1, 0.2f), 30, {0, 1.2f, 4});
    mover->windlinesEffect = wind->GetComponent<ParticleSystem>();

    GameObject* label = GameObject::Create("disCounter", &car->transform());
    label->transform().SetLocalPosition({0, 2.2f, 0});
    label->AddComponent<DistanceCounter>();
    for (const char* n : {"Trail", "Trail_1"}) {
        GameObject* t = GameObject::Create(n, &car->transform());
        // The sixth character tells the two names apart: "Trail" ends there, so it goes left at
        // -0.8, while "Trail_1" has an underscore and goes right.
        t->transform().SetLocalPosition({n[5] ? 0.8f : -0.8f, -0.2f, -2.1f});
        t->AddComponent<TrailRenderer>()->startColor = Color(1, 1, 1, 0.5f);
    }
    GameObject* boom = Effect("Car_explode_ball", &car->transform(), Color(1, 0.5f, 0.1f, 1), 200, {0, 0.5f, 0});
    // Off until a crash: CarMover shows it for 1.5 s and then hides it.
    boom->SetActive(false);
    GameObject* nitro = GameObject::Create("nitrogenFX", &car->transform());
    // On a low memory tier CarMover::Awake looks up both flames by name under nitrogenFX and turns
    // them off.
    Effect("Car_speedup_chehen_L", &nitro->transform(), Color(1, 0.6f, 0.1f, 1), 60, {-0.5f, 0, -2.2f});
    Effect("Car_speedup_chehen_R", &nitro->transform(), Color(0.3f, 0.6f, 1, 1), 60, {0.5f, 0, -2.2f});
    nitro->SetActive(false);
    Effect("smoke", &car->transform(), Color(0.6f, 0.6f, 0.6f, 0.4f), 8, {0.6f, -0.2f, -2.1f});

    // Wheels: meshes to draw and the colliders the vehicle drives on (front left, right, rear).
    GameObject* wheelsMesh = GameObject::Create("WheelsMesh", &car->transform());
    GameObject* holder = GameObject::Create("WheelColliders", &car->transform());
    // The front pair comes first; CarMover::HandleSteering turns the first two wheels of the
    // vehicle's list.
    const char* names[] = {"FL", "FR", "RL", "RR"};
    const float width = 0.85f + 0.03f * float(recipe.star - 1);
    const Vec3 at[] = {{-width, -0.1f, 1.35f}, {width, -0.1f, 1.35f}, {-width, -0.1f, -1.35f}, {width, -0.1f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
        Part(std::string("Wheel") + names[i], &wheelsMesh->transform(), Mesh::Cylinder(0.35f, 0.3f + 0.03f * recipe.star, 16),
             Color(0.08f, 0.08f, 0.08f, 1), at[i] + Vec3(0, -0.15f, 0), {0, 0, 90});
        GameObject* w = GameObject::Create(names[i], &holder->transform());
        w->transform().SetLocalPosition(at[i]);
        auto* wc = w->AddComponent<WheelCollider>();
        CarUtility::ApplyWheelSettings(*wc, 0.35f);
        // Every layer except 10, so the wheels don't take another car for ground.
        wc->groundMask = ~(1u << 10);
    }
    (void)path;
    car->SetActive(true);
    // Comes last, once the CarMover child and its parts exist.
    carRace->Resolve();
}

// For show only: no CarRace, physics, sounds or effects. The wheels keep one width at every star,
// while those of a racing car widen with it.
GameObject* CarModelBuilder::BuildPreview(const CarRecipe& recipe, Transform* parent) {
    GameObject* root = GameObject::Create("UI_Car", parent);
    BuildLook(recipe, &root->transform());
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.35f, 1.35f})
            Part("Wheel", &root->transform(), Mesh::Cylinder(0.35f, 0.3f, 16), Color(0.08f, 0.08f, 0.08f, 1),
                 {x, -0.25f, z}, {0, 0, 90});
    return root;
}

}  // namespace nl
