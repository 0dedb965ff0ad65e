/*
 * Builds a car out of code-made meshes, particle effects and physics parts, all sized and tuned
 * from one recipe. BuildLook makes the body for both uses: BuildPreview adds four plain wheels to
 * it, while BuildInto wires it to the race component, the mover, the vehicle physics, the effects
 * and the wheel colliders. The car object stays inactive while it is being filled, because its
 * components read each other's fields once they run. Sizes are in the car's own space, with x to
 * the right, y up and z towards the nose, so the measures of body, wheels and effects have to
 * agree with each other.
 */
#include "world/CarModelBuilder.h"
#include "world/CoverPieces.h"

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehiclePhysics.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/InterpolatedBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/CarUtility.h"
#include "race/DistanceCounter.h"
#include "services/Util.h"
#include "track/S_Path.h"
#include "world/PropLayer.h"

namespace nl {

namespace {

// Makes one drawn object with a material of its own, so recolouring one part leaves the others
// alone.
GameObject* Part(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, const Color& c,
                 const Vec3& pos, const Vec3& euler = Vec3(0)) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::make_shared<Material>(c);
    go->transform().SetLocalPositionAndRotation(pos, math::Euler(euler));
    return go;
}

// Sets no position: these meshes are modelled in the parent's space and line up only while they
// share that parent. Unlit parts keep their colour whatever the light.
GameObject* Built(const std::string& name, Transform* parent, const MeshBuilder& b, const Color& c, float specular, bool lit = true) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = b.Build(name.c_str());
    r->material = std::make_shared<Material>(c);
    r->material->specular = specular;
    r->material->lit = lit;
    return go;
}

// A wheel: tyre, and a rim that gets better with the stars (a plain disc, spokes, chrome).
std::shared_ptr<Mesh> WheelMesh(int star, float radius, float width) {
    MeshBuilder m;
    m.color = Color(0.07f, 0.07f, 0.08f, 1);
    m.PrismX({0, 0, 0}, radius, width, 12);
    const Color rim = star >= 3 ? Color(0.92f, 0.93f, 0.96f, 1) : star == 2 ? Color(0.55f, 0.57f, 0.6f, 1) : Color(0.32f, 0.33f, 0.36f, 1);
    m.color = rim;
    // The rim discs sit just outside both tyre faces, since a disc level with the face would
    // flicker against it or vanish in it.
    for (float side : {-1.0f, 1.0f}) m.PrismX({side * (width * 0.5f + 0.005f), 0, 0}, radius * 0.62f, 0.02f, 10);
    if (star >= 2) {
        m.color = Color(0.15f, 0.15f, 0.17f, 1);
        for (float side : {-1.0f, 1.0f})
            for (int k = 0; k < 5; ++k) {
                // Five dark blocks, 72 degrees apart, go on each side at about a third of the
                // radius: 0.35 * 0.32 = 0.112 from the hub.
                const float a = 6.2831853f * float(k) / 5.0f;
                m.Box({side * (width * 0.5f + 0.02f), std::cos(a) * radius * 0.32f, std::sin(a) * radius * 0.32f}, {0.02f, 0.09f, 0.09f});
            }
    }
    return m.Build("Wheel");
}

// The look of one star: a wedge body with a cabin, arches, bumpers, lights and mirrors; from two
// stars a spoiler and skirts, from three stripes, chrome rims and a splitter, from four a big wing,
// exhausts and a diffuser. Returns the painted body (its material colour is the paint).
Transform* BuildLook(const CarRecipe& r, Transform* parent) {
    // A star below 1 counts as 1, which keeps the per-star steps below from going negative.
    const int star = std::max(1, r.star);
    Color paint = Util::ParseHtmlString(r.color);
    // Brighter paint and a lower, longer body per star.
    const float shine = 1.0f + 0.08f * float(star - 1);
    // Each channel is capped at 1 after brightening: at three stars the factor is 1.16, so a
    // channel of 0.9 would reach 1.044 and becomes 1.
    paint = Color(std::min(1.0f, paint.r * shine), std::min(1.0f, paint.g * shine), std::min(1.0f, paint.b * shine), 1);
    // Only the length grows, by 0.12 per star: 4.05 at one star, 4.41 at four. Half of each step
    // goes to the tail, which the nitro flames in BuildInto allow for.
    const float L = 4.05f + 0.12f * float(star - 1), W = 1.86f;
    const float low = -0.04f * float(star - 1);  // lower stance per star
    MeshBuilder body, trim, glass, lights, stripes, spoiler;
    body.color = Color::White();
    // Lower body, wedge bonnet, rear deck and roof.
    body.Frustum({0, -0.03f + low, 0}, {W, 0.46f, L}, {W, L - 0.1f});
    // At one star the bonnet is 4.05 * 0.36 = 1.458 long, and its front end stops 0.05 behind the
    // nose.
    const float bonnet = L * 0.36f;
    body.Frustum({0, 0.31f + low, L * 0.5f - bonnet * 0.5f - 0.05f}, {W - 0.04f, 0.22f, bonnet}, {W - 0.24f, bonnet * 0.55f}, -bonnet * 0.22f);
    const float deck = L * 0.2f;
    body.Frustum({0, 0.32f + low, -L * 0.5f + deck * 0.5f + 0.02f}, {W - 0.04f, 0.24f, deck}, {W - 0.14f, deck * 0.8f}, deck * 0.08f);
    // The cabin moves back and gets flatter with the stars: four stars give a centre at -0.32 and
    // a height of 0.35 instead of 0.44.
    const float cabinZ = -0.2f - 0.04f * float(star - 1), cabinH = 0.44f - 0.03f * float(star - 1);
    glass.color = Color(0.12f, 0.16f, 0.24f, 1);
    glass.Frustum({0, 0.43f + low + cabinH * 0.5f, cabinZ}, {W - 0.3f, cabinH, 2.0f}, {W - 0.56f, 1.05f}, -0.12f);
    body.Box({0, 0.44f + low + cabinH + 0.02f, cabinZ - 0.12f}, {W - 0.58f, 0.05f, 1.0f});
    // Arches over the wheels, bumpers, grille, mirrors.
    trim.color = Color(0.09f, 0.09f, 0.1f, 1);
    // The arches stand at z 1.35 and -1.35, the same places as the wheels in BuildInto and
    // BuildPreview; move them together.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.35f, 1.35f}) trim.Frustum({x * (W * 0.5f - 0.02f), 0.1f + low, z}, {0.1f, 0.22f, 1.05f}, {0.1f, 0.6f});
    trim.Box({0, -0.16f + low, L * 0.5f + 0.03f}, {W - 0.02f, 0.2f, 0.16f});
    trim.Box({0, -0.14f + low, -L * 0.5f - 0.03f}, {W - 0.02f, 0.22f, 0.16f});
    trim.Box({0, 0.08f + low, L * 0.5f + 0.005f}, {0.8f, 0.12f, 0.04f});
    for (float x : {-1.0f, 1.0f}) trim.Box({x * (W * 0.5f + 0.09f), 0.52f + low, cabinZ + 0.85f}, {0.18f, 0.1f, 0.12f});
    // Head-lights and tail-lights glow (drawn unlit).
    lights.color = Color(1.0f, 0.97f, 0.85f, 1);
    // Head-lights and tail-lights share one mesh, so their colours are stored in the mesh and the
    // material stays white.
    for (float x : {-1.0f, 1.0f}) lights.Box({x * 0.6f, 0.12f + low, L * 0.5f + 0.01f}, {0.42f, 0.1f, 0.05f});
    lights.color = Color(1.0f, 0.08f, 0.06f, 1);
    for (float x : {-1.0f, 1.0f}) lights.Box({x * 0.62f, 0.2f + low, -L * 0.5f - 0.01f}, {0.46f, 0.1f, 0.05f});
    if (star >= 2) {
        // Spoiler on posts (painted from three stars), and side skirts.
        MeshBuilder& wing = spoiler;
        // White here means that the paint comes from the material, chosen by the same three-star
        // test where the spoiler object is built. The two tests must agree, or the wing loses its
        // colour.
        wing.color = star >= 3 ? Color::White() : Color(0.09f, 0.09f, 0.1f, 1);
        // The wing rises 0.06 per star while the body sinks 0.04, so it gains 0.02 in all: 0.68 at
        // two stars, 0.72 at four.
        const float wingY = 0.72f + low + 0.06f * float(star - 2);
        wing.Box({0, wingY, -L * 0.5f + 0.22f}, {W - 0.1f + (star >= 4 ? 0.1f : 0.0f), 0.06f, 0.42f + (star >= 4 ? 0.12f : 0.0f)});
        // Each post fills the gap from 0.42 + low up to the wing. At two stars that is 0.38 to
        // 0.68, so its centre is 0.53 and its height 0.30.
        for (float x : {-0.62f, 0.62f}) trim.Box({x, (wingY + 0.42f + low) * 0.5f, -L * 0.5f + 0.22f}, {0.07f, wingY - 0.42f - low, 0.12f});
        for (float x : {-1.0f, 1.0f}) trim.Box({x * (W * 0.5f + 0.015f), -0.2f + low, 0}, {0.06f, 0.1f, L * 0.6f});
        // End plates for the big wing; at four stars the wing is as wide as the body, so their
        // outer faces are flush with its tips.
        if (star >= 4)
            for (float x : {-1.0f, 1.0f}) trim.Box({x * (W * 0.5f - 0.02f), wingY + 0.06f, -L * 0.5f + 0.22f}, {0.04f, 0.22f, 0.6f});
    }
    if (star >= 3) {
        // Racing stripes over bonnet, roof and deck; a splitter under the nose.
        stripes.color = Color(0.97f, 0.97f, 0.97f, 1);
        for (float x : {-0.22f, 0.22f}) {
            stripes.Box({x, 0.43f + low, L * 0.5f - bonnet * 0.55f}, {0.16f, 0.02f, bonnet * 0.9f});
            stripes.Box({x, 0.47f + low + cabinH, cabinZ - 0.12f}, {0.16f, 0.02f, 0.95f});
            stripes.Box({x, 0.45f + low, -L * 0.5f + deck * 0.5f}, {0.16f, 0.02f, deck * 0.9f});
        }
        trim.Box({0, -0.27f + low, L * 0.5f + 0.08f}, {W + 0.04f, 0.04f, 0.3f});
    }
    if (star >= 4) {
        // Twin exhausts and a diffuser.
        MeshBuilder chrome;
        for (float x : {-0.45f, 0.45f}) {
            trim.color = Color(0.8f, 0.8f, 0.84f, 1);
            // PrismX runs along x, so a quarter turn about y lays the pipe along the car. The
            // transform applies to whatever is added to trim next.
            trim.transform = glm::translate(Mat4(1.0f), Vec3(x, -0.15f + low, -L * 0.5f - 0.08f)) * glm::mat4_cast(math::Euler(0, 90, 0));
            trim.PrismX({0, 0, 0}, 0.07f, 0.22f, 8);
        }
        // Transform and colour must go back to their defaults before the diffuser, or its fins
        // would be turned, moved to the last pipe and chrome coloured.
        trim.transform = Mat4(1.0f);
        trim.color = Color(0.09f, 0.09f, 0.1f, 1);
        for (float x : {-0.5f, 0.0f, 0.5f}) trim.Box({x, -0.27f + low, -L * 0.5f + 0.1f}, {0.05f, 0.08f, 0.4f});
    }
    GameObject* bodyGo = Built("carBody", parent, body, paint, 0.55f + 0.1f * float(star - 1));
    // The other look meshes are children of the body, so this lift of 0.15, and later movement of
    // the returned transform, carries them along. The wheels are not under it and stay put.
    bodyGo->transform().SetLocalPosition({0, 0.15f, 0});
    Transform* bt = &bodyGo->transform();
    Built("Glass", bt, glass, Color::White(), 0.9f);
    Built("Trim", bt, trim, Color::White(), 0.3f);
    Built("Lights", bt, lights, Color::White(), 0.0f, false);
    // Below three stars there are no stripes and at one star no spoiler; the checks avoid objects
    // with an empty mesh.
    if (!stripes.empty()) Built("Stripes", bt, stripes, Color::White(), 0.5f);
    if (!spoiler.empty()) Built("Spoiler", bt, spoiler, star >= 3 ? paint : Color::White(), 0.5f);
    return bt;
}

// Starts from short, small particles that callers then override. The exhaust smoke keeps these
// values: 8 a second for 0.4 seconds is about three puffs at a time.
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

// The root is inactive while it is filled, so its components do not run on a half-built car.
GameObject* CarModelBuilder::Build(const CarRecipe& recipe, Transform* parent) {
    GameObject* root = GameObject::Create("Car_" + std::to_string(recipe.id), parent);
    root->SetActive(false);
    BuildInto(*root, recipe);
    root->SetActive(true);
    return root;
}

// Fills an object that the caller owns, which may already be active, as when CarAssembler calls
// this from its Awake. For that reason the car child has its own inactive phase, and
// carRace->Resolve comes last.
void CarModelBuilder::BuildInto(GameObject& rootObject, const CarRecipe& recipe) {
    GameObject* root = &rootObject;
    auto* carRace = root->AddComponent<CarRace>();
    carRace->carID = recipe.id;
    S_Path* path = S_Path::CreateRig(root->transform(), 20.0f);

    GameObject* car = GameObject::Create("CarMover", &root->transform());
    car->SetActive(false);  // wakes once every part is there
    car->SetTag("Car");
    // The same layer number is cleared from the wheels' groundMask below; change both together.
    car->SetLayer(10);
    car->transform().SetLocalPosition({0, 0.65f, 0});
    // Drawn between physics steps; opponents fade out when they pass close to the camera.
    car->AddComponent<InterpolatedBody>()->fadeNearCamera = true;
    auto* box = car->AddComponent<BoxCollider>();
    // The collision box is the same for every recipe, so a longer or lower look does not change
    // how the car hits things.
    box->size = {1.9f, 0.8f, 4.2f};
    box->center = {0, 0.15f, 0};
    car->AddComponent<Rigidbody>();
    auto* vp = car->AddComponent<VehiclePhysics>();
    vp->settings.finalDriveRatio = float(recipe.acceleration);
    // The recipe's acceleration is used as the final drive ratio and set in three places: the
    // vehicle's settings, its current ratio and the mover's default. They must start equal.
    vp->finalRatio = float(recipe.acceleration);
    auto* mover = car->AddComponent<CarMover>();
    mover->carRace = carRace;
    mover->carBody = BuildLook(recipe, &car->transform());
    // The current limit and the default start at the same recipe value.
    mover->maxSpeed = mover->defalutMaxSpeed = float(recipe.maxSpeed);
    mover->default_finalRatio = float(recipe.acceleration);
    // Two looping sources fill the mover's slots 0 and 1; no clip is chosen here.
    for (int i = 0; i < 2; ++i) {
        auto* src = car->AddComponent<AudioSource>();
        src->loop = true;
        mover->carSource[size_t(i)] = src;
    }
    // Speed lines: thin streaks that start on a ring round the view well ahead of the car and
    // rush back past the camera as fast as the car goes (CarMover sets their speed, number and
    // brightness), fading as they come near. The ring leaves the car and the road ahead clear.
    GameObject* wind = Effect("windlines", &car->transform(), Color(1, 1, 1, 0.2f), 50, {0, 1.6f, 34});
    // Turned round so that the emitter's forward direction points back at the car.
    wind->transform().SetLocalRotation(math::Euler(0, 180, 0));
    {
        auto* lines = wind->GetComponent<ParticleSystem>();
        // In local space the streaks travel with the car, so their speed is relative to it and
        // they stay in the ring during turns.
        lines->simulationSpace = ParticleSimulationSpace::Local;
        lines->coneAngle = 0;
        lines->ring = {4.0f, 9.0f};
        lines->stretch = 0.1f;
        lines->startSize = 0.18f;
        lines->startLifetime = 0.85f;
        lines->fadeIn = 0.3f;
        lines->startSpeed = 0;
        mover->windlinesEffect = lines;
    }

    GameObject* label = GameObject::Create("disCounter", &car->transform());
    label->transform().SetLocalPosition({0, 2.2f, 0});
    label->AddComponent<DistanceCounter>();
    for (const char* n : {"Trail", "Trail_1"}) {
        GameObject* t = GameObject::Create(n, &car->transform());
        // Character 5 picks the side: in "Trail" it is the closing zero, giving -0.8, and in
        // "Trail_1" it is the underscore, giving 0.8.
        t->transform().SetLocalPosition({n[5] ? 0.8f : -0.8f, -0.2f, -2.1f});
        auto* trail = t->AddComponent<TrailRenderer>();
        trail->startColor = Color(1, 1, 1, 0.28f);
        trail->startWidth = 0.2f;
    }
    // The explosion: a fireball, debris thrown out and falling, and smoke rising.
    GameObject* boom = Effect("Car_explode_ball", &car->transform(), Color(1, 0.75f, 0.25f, 1), 160, {0, 0.5f, 0});
    {
        auto* fire = boom->GetComponent<ParticleSystem>();
        fire->endColor = Color(0.9f, 0.15f, 0.05f, 0);
        fire->startSize = 1.6f;
        fire->startSpeed = 6;
        fire->startLifetime = 0.6f;
        fire->coneAngle = 80;
        // Points the emitter's forward axis up. Debris and smoke are children and turn with it, so
        // the smoke's z offset of 0.5 is a height.
        boom->transform().SetLocalRotation(math::Euler(-90, 0, 0));
        GameObject* debris = Effect("debris", &boom->transform(), Color(0.15f, 0.13f, 0.12f, 1), 50, {0, 0, 0});
        auto* d = debris->GetComponent<ParticleSystem>();
        // Dark debris needs alpha blending; added to the picture, its colour would hardly show.
        d->blend = BlendMode::Alpha;
        d->endColor = Color(0.1f, 0.1f, 0.1f, 0.8f);
        d->startSpeed = 11;
        d->startLifetime = 1.1f;
        d->startSize = 0.3f;
        d->coneAngle = 70;
        // The sign gives the direction: -14 pulls the debris down, while the smoke's 3 lifts it.
        d->gravity = -14;
        GameObject* smoke = Effect("boomSmoke", &boom->transform(), Color(0.35f, 0.33f, 0.32f, 0.7f), 30, {0, 0, 0.5f});
        auto* sm = smoke->GetComponent<ParticleSystem>();
        sm->blend = BlendMode::Alpha;
        sm->endColor = Color(0.5f, 0.5f, 0.5f, 0);
        sm->startSpeed = 2.5f;
        sm->startLifetime = 1.6f;
        sm->startSize = 2.6f;
        sm->gravity = 3;
    }
    // Debris and smoke hang under this object, so switching it on starts the whole explosion at
    // once.
    boom->SetActive(false);
    // Nitro flames at the exhausts: blue at the pipe, burning out orange.
    GameObject* nitro = GameObject::Create("nitrogenFX", &car->transform());
    for (float side : {-1.0f, 1.0f}) {
        // The flames keep the exhausts' x of 0.45 and move back 0.06 per star, as the tail does:
        // at four stars they start at z -2.49, just behind the pipes.
        GameObject* f = Effect(side < 0 ? "Car_speedup_chehen_L" : "Car_speedup_chehen_R", &nitro->transform(),
                               Color(0.45f, 0.65f, 1, 1), 70, {side * 0.45f, 0.0f, -2.25f - 0.06f * float(recipe.star)});
        f->transform().SetLocalRotation(math::Euler(0, 180, 0));
        auto* ps = f->GetComponent<ParticleSystem>();
        ps->endColor = Color(1, 0.45f, 0.08f, 0);
        ps->startSpeed = 9;
        // Speed 9 for 0.22 seconds makes a flame about 2 units long.
        ps->startLifetime = 0.22f;
        ps->startSize = 0.5f;
        ps->coneAngle = 8;
        ps->simulationSpace = ParticleSimulationSpace::Local;
    }
    nitro->SetActive(false);
    // The rebirth flash: a burst of light when the car is put back on the road.
    {
        // With rate 0, no looping and no play on waking, this stays dark until other code fires a
        // burst; unlike the explosion, the object itself remains active.
        GameObject* flash = Effect("rebirthFX", &car->transform(), Color(0.75f, 0.95f, 1, 1), 0, {0, 0.4f, 0});
        auto* ps = flash->GetComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->endColor = Color(0.3f, 0.7f, 1, 0);
        ps->startSpeed = 7;
        ps->startLifetime = 0.45f;
        ps->startSize = 1.1f;
        ps->coneAngle = 180;
        ps->simulationSpace = ParticleSimulationSpace::Local;
    }
    Effect("smoke", &car->transform(), Color(0.6f, 0.6f, 0.6f, 0.4f), 8, {0.6f, -0.2f, -2.1f});

    // Wheels: meshes to draw and the colliders the vehicle drives on (front left, right, rear).
    GameObject* wheelsMesh = GameObject::Create("WheelsMesh", &car->transform());
    GameObject* holder = GameObject::Create("WheelColliders", &car->transform());
    const char* names[] = {"FL", "FR", "RL", "RR"};
    // The wheels move outwards with the stars: x is 0.85 at one star and 0.91 at three.
    const float width = 0.85f + 0.03f * float(recipe.star - 1);
    // Same order as names, because one index picks both the name and the place; positive z is the
    // front.
    const Vec3 at[] = {{-width, -0.1f, 1.35f}, {width, -0.1f, 1.35f}, {-width, -0.1f, -1.35f}, {width, -0.1f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
        // The tyre is drawn 0.15 below its collider object. Its radius of 0.35 must match the one
        // given to ApplyWheelSettings, or the car would seem to float or sink.
        Part(std::string("Wheel") + names[i], &wheelsMesh->transform(), WheelMesh(recipe.star, 0.35f, 0.3f + 0.03f * float(recipe.star)),
             Color::White(), at[i] + Vec3(0, -0.15f, 0));
        GameObject* w = GameObject::Create(names[i], &holder->transform());
        w->transform().SetLocalPosition(at[i]);
        auto* wc = w->AddComponent<WheelCollider>();
        CarUtility::ApplyWheelSettings(*wc, 0.35f);
        // Not the cars, nor the covers' walls, nor the props (a prop is knocked away by the body).
        wc->groundMask = ~((1u << 10) | (1u << CoverPieces::kWallLayer) | kPropMask);
    }
    (void)path;
    // The mover, its sources, the effects and the wheels must be in place before this.
    car->SetActive(true);
    carRace->Resolve();
}

// Adds no physics, race parts or effects, so the result can stand in a menu scene or popup. The
// parent only positions it.
GameObject* CarModelBuilder::BuildPreview(const CarRecipe& recipe, Transform* parent) {
    GameObject* root = GameObject::Create("UI_Car", parent);
    BuildLook(recipe, &root->transform());
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.35f, 1.35f})
            Part("Wheel", &root->transform(), WheelMesh(recipe.star, 0.35f, 0.3f), Color::White(), {x, -0.25f, z});
    return root;
}

}  // namespace nl
