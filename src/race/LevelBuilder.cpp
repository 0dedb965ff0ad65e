#include "race/LevelBuilder.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ChromaticAberration.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineTracer.h"
#include "race/Game_SceneCtrl.h"
#include "race/HoverRacers.h"
#include "race/Level.h"
#include "race/LevelLook.h"
#include "race/LevelTheme.h"
#include "race/ObstacleTrigger.h"
#include "race/RaceHud.h"
#include "race/RacerCamera.h"
#include "race/RoadDressing.h"
#include "race/SceneryBuilder.h"
#include "race/TrackSurvey.h"
#include "race/Stunts.h"
#include "race/TrackRoad.h"

namespace nl {

namespace {

constexpr float kStep = 8.0f;  // control point spacing on straights and curves, m
constexpr float kPi = 3.14159265f;

struct Turtle {
    Vec3 pos{0};
    float yaw = 0;  // degrees, 0 = +Z
    float dist = 0;
    Vec3 forward() const { return {std::sin(yaw * math::kDeg2Rad), 0, std::cos(yaw * math::kDeg2Rad)}; }
    Vec3 right() const { return {std::cos(yaw * math::kDeg2Rad), 0, -std::sin(yaw * math::kDeg2Rad)}; }
};

void Add(LevelBuilder::Layout& out, const Vec3& p, const Vec3& n) { out.points.emplace_back(p, n, 1.0f); }

GameObject* Box(const std::string& name, Transform* parent, const Vec3& size, const Color& color, bool draw = true) {
    GameObject* go = GameObject::Create(name, parent);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    if (draw) {
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Box(size);
        r->material = std::make_shared<Material>(color);
    }
    return go;
}

bool& SceneryWhenHeadless() {
    static bool build = false;
    return build;
}

GameObject* Trigger(const std::string& name, Transform* parent, const SplineSample& s, const Vec3& size) {
    GameObject* go = Box(name, parent, size, Color::White(), false);
    go->GetComponent<BoxCollider>()->isTrigger = true;
    go->transform().SetPositionAndRotation(s.position + s.up * (size.y * 0.5f), s.rotation());
    return go;
}

}  // namespace

LevelBuilder::Layout LevelBuilder::LayTrack(const TrackRecipe& recipe) {
    Layout out;
    Turtle t;
    Add(out, t.pos, math::kUp);
    auto straight = [&](float length, float rise) {
        const int n = std::max(1, int(std::round(length / kStep)));
        const Vec3 start = t.pos;
        for (int i = 1; i <= n; ++i) {
            const float u = float(i) / n;
            // Smooth rise: cosine ease keeps the road tangent at both ends.
            const float y = rise * (0.5f - 0.5f * std::cos(u * kPi));
            Vec3 p = start + t.forward() * (length * u);
            p.y = start.y + y;
            Add(out, p, math::kUp);
        }
        t.pos = start + t.forward() * length;
        t.pos.y = start.y + rise;
        t.dist += length;
    };
    for (const auto& seg : recipe.segments) {
        using K = TrackRecipe::Segment::Kind;
        switch (seg.kind) {
            case K::Straight: straight(seg.length, 0); break;
            case K::Hill: {
                straight(seg.length * 0.5f, seg.height);
                straight(seg.length * 0.5f, -seg.height);
                break;
            }
            case K::Curve: {
                const float arc = std::abs(seg.angle) * math::kDeg2Rad * seg.radius;
                const int n = std::max(2, int(std::round(arc / kStep)));
                const float sign = seg.angle >= 0 ? 1.0f : -1.0f;
                const Vec3 centre = t.pos + t.right() * (sign * seg.radius);
                const float yaw0 = t.yaw;
                for (int i = 1; i <= n; ++i) {
                    const float u = float(i) / n;
                    t.yaw = yaw0 + seg.angle * u;
                    const Vec3 p = centre - t.right() * (sign * seg.radius) + Vec3(0, t.pos.y - centre.y, 0);
                    // Banking rises and falls over the curve; the road leans into the turn.
                    const float b = seg.bank * std::sin(u * kPi) * math::kDeg2Rad;
                    const Vec3 n2 = math::kUp * std::cos(b) + t.right() * (sign * std::sin(b));
                    Add(out, Vec3(p.x, t.pos.y, p.z), n2);
                }
                t.pos = centre - t.right() * (sign * seg.radius);
                t.pos.y = out.points.back().position.y;
                t.dist += arc;
                break;
            }
            case K::Loop: {
                const float R = seg.radius;
                const float shift = 1.5f * recipe.roadWidth + 2.0f;
                const int n = 32;
                const Vec3 f = t.forward(), r = t.right(), u = math::kUp, base = t.pos;
                const float entry = t.dist;
                for (int i = 1; i < n; ++i) {
                    const float th = 2 * kPi * float(i) / n;
                    const Vec3 p = base + f * (R * std::sin(th)) + u * (R * (1 - std::cos(th))) + r * (shift * float(i) / n);
                    const Vec3 normal = -f * std::sin(th) + u * std::cos(th);
                    Add(out, p, normal);
                    out.points.back().size = 1.5f;  // a wider road round the loop catches a drifting car
                }
                t.pos = base + r * shift;
                Add(out, t.pos, math::kUp);
                t.dist += 2 * kPi * R;
                out.loops.emplace_back(entry, t.dist);
                break;
            }
            case K::Jump: {
                // Kicker: a ramp up to the lip, then a steep drop back; fast cars fly off the lip.
                const float rampStart = t.dist;
                straight(seg.length, seg.height);
                out.jumps.push_back(t.dist);
                straight(seg.length * 0.6f, -seg.height);
                out.ramps.emplace_back(rampStart, t.dist);
                break;
            }
        }
    }
    out.length = t.dist;
    return out;
}

void LevelBuilder::SetSceneryWhenHeadless(bool build) { SceneryWhenHeadless() = build; }

GameObject* LevelBuilder::Build(const TrackRecipe& recipe, Transform* parent) {
    const Layout layout = LayTrack(recipe);
    const float w = recipe.roadWidth;

    GameObject* root = GameObject::Create("Level", parent);
    root->SetActive(false);
    Transform* rt = &root->transform();

    GameObject* trackGo = GameObject::Create("Track", rt);
    trackGo->SetLayer(6);
    auto* spline = trackGo->AddComponent<SplineComputer>();
    spline->SetType(SplineComputer::Type::CatmullRom);
    spline->SetPoints(layout.points);
    spline->Rebuild();
    auto* road = trackGo->AddComponent<TrackRoad>();
    road->spline = spline;
    road->width = w;
    const float L = spline->CalculateLength(0.0, 1.0);
    auto at = [&](float metres) { return spline->Evaluate(std::clamp(double(metres / L), 0.0, 1.0)); };
    // Laid distances run a little off the curve's true length; scale them onto it.
    const float scale = layout.length > 0 ? L / layout.length : 1.0f;

    const LevelTheme& theme = recipe.theme.empty() || !LevelTheme::Find(recipe.theme) ? LevelTheme::ForLevel(recipe.level)
                                                                                      : *LevelTheme::Find(recipe.theme);
    const float scale0 = layout.length > 0 ? L / layout.length : 1.0f;
    auto scaled = [scale0](std::vector<std::pair<float, float>> ranges) {
        for (auto& [a, b] : ranges) {
            a *= scale0;
            b *= scale0;
        }
        return ranges;
    };
    const uint32_t seed = uint32_t(recipe.level) * 7919u + 13u;

    // Start grid: the player in the middle lane, the opponents in the side lanes beside and ahead
    // of the player (two) and behind (two), so the start picture shows the field.
    const SplineSample start = at(40);
    GameObject* sp = GameObject::Create("StartPoint", rt);
    sp->transform().SetPositionAndRotation(start.position + start.up * 0.6f, start.rotation());
    const Vec2 slots[] = {{-4.5f, 7}, {4.5f, 7}, {-4.5f, 16}, {4.5f, 16}, {-4.5f, -8}, {4.5f, -8}};
    for (int i = 0; i < 6; ++i) {
        GameObject* s = GameObject::Create("slot" + std::to_string(i), &sp->transform());
        s->transform().SetLocalPosition({slots[i].x, 0, slots[i].y});
    }

    // The start gate just ahead of the grid's front row.
    {
        const SplineSample g = at(40 + 22);
        GameObject* gate = RoadDressing::Arch("start", theme, w * 0.5f * std::max(1.0f, g.size), rt);
        gate->transform().SetPositionAndRotation(g.position, g.rotation());
    }

    // Finish line, parking slots, end camera and effects.
    const float finishAt = L - 90;
    GameObject* finish = Trigger("Finish", rt, at(finishAt), {w + 8, 8, 3});
    {
        const SplineSample f = at(finishAt);
        GameObject* arch = RoadDressing::Arch("finish", theme, w * 0.5f * std::max(1.0f, f.size), rt);
        arch->transform().SetPositionAndRotation(f.position, f.rotation());
    }
    finish->SetTag("Stunt");
    finish->AddComponent<Stunts>()->stuntType = StuntType::Finish;
    GameObject* endPos = GameObject::Create("EndPos", rt);
    const SplineSample park = at(finishAt + 45);
    endPos->transform().SetPositionAndRotation(park.position + park.up * 0.6f, park.rotation());
    for (int i = 0; i < 6; ++i) {
        GameObject* s = GameObject::Create("park" + std::to_string(i), &endPos->transform());
        s->transform().SetLocalPosition({-6.0f + 2.4f * i, 0, 0});
    }
    auto* level = root->AddComponent<Level>();
    level->sComputer = spline;
    // The end view: beside the road past the parking slots, looking back at the cars coming in
    // under the finish arch.
    GameObject* endCam = GameObject::Create("end_Cam", rt);
    {
        const Vec3 eye = park.position + park.up * 5.5f + park.direction * 16.0f + park.right * 7.0f;
        const SplineSample f = at(finishAt);
        const Vec3 look = glm::mix(f.position, park.position, 0.55f) + f.up * 2.5f;
        endCam->transform().SetPositionAndRotation(eye, math::LookRotation(look - eye, math::kUp));
    }
    level->end_Cam = &endCam->transform();
    for (int i = 0; i < 2; ++i) {
        GameObject* fx = GameObject::Create("end_fx" + std::to_string(i), rt);
        fx->transform().SetPosition(park.position + park.right * (i == 0 ? -8.0f : 8.0f) + park.up * 2.0f);
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->startColor = i == 0 ? Color(1, 0.8f, 0.2f, 1) : Color(0.3f, 0.7f, 1, 1);
        ps->emissionRate = 40;
        level->end_fx.emplace_back(fx);
    }
    auto roadMat = std::make_shared<Material>(Color::White());
    level->road_mat = roadMat;
    trackGo->AddComponent<MeshRenderer>()->material = roadMat;  // the road draws with the level's material
    road->color = theme.road;
    if (!Engine::headless() || SceneryWhenHeadless()) {
        const TrackSurvey survey = TrackSurvey::Make(*spline, w, scaled(layout.loops), scaled(layout.ramps));
        RoadDressing::Build(theme, survey, scaled(layout.ramps), rt);
        SceneryBuilder::Build(theme, survey, seed, rt);
    }

    // Save points.
    GameObject* saves = GameObject::Create("SavePoints", rt);
    for (float d = 400; d < finishAt - 100; d += 400) {
        GameObject* s = Trigger("SavePoint", &saves->transform(), at(d), {w, 6, 2});
        s->SetTag("SavePoint");
        const SplineSample p = at(d);
        GameObject* arch = RoadDressing::Arch("save", theme, w * 0.5f * std::max(1.0f, p.size), &saves->transform());
        arch->transform().SetPositionAndRotation(p.position, p.rotation());
    }

    // Grip markers around every loop.
    for (const auto& [entry, exit] : layout.loops) {
        // The entry marker, and more "on" markers round the loop: a car reborn inside the loop
        // (a rebirth clears grip) takes grip again at the next one instead of sliding back down.
        for (float d = entry * scale - 12; d < exit * scale - 6; d += 12) {
            GameObject* on = Trigger("GripOn", rt, at(d), {1.5f * w + 4, 6, 2});
            on->SetTag("Stunt");
            const SplineSample p = at(d);
            GameObject* band = RoadDressing::GripBand(true, 0.5f * w * p.size, rt);
            band->transform().SetPositionAndRotation(p.position, p.rotation());
            auto* a = on->AddComponent<Stunts>();
            a->stuntType = StuntType::GripZone;
            a->bol = true;
        }
        GameObject* off = Trigger("GripOff", rt, at(exit * scale + 14), {1.5f * w + 4, 6, 2});
        {
            const SplineSample p = at(exit * scale + 14);
            GameObject* band = RoadDressing::GripBand(false, 0.5f * w * p.size, rt);
            band->transform().SetPositionAndRotation(p.position, p.rotation());
        }
        off->SetTag("Stunt");
        auto* b = off->AddComponent<Stunts>();
        b->stuntType = StuntType::GripZone;
        b->bol = false;
    }

    // Deadly obstacles (layer 15 once the level wakes).
    GameObject* impacts = GameObject::Create("Impacts", rt);
    for (const auto& imp : recipe.impacts) {
        const SplineSample s = spline->Evaluate(imp.at);
        GameObject* o = Box("Impact", &impacts->transform(), {2, 2, 2}, Color::White());
        o->GetComponent<MeshRenderer>()->mesh = RoadDressing::DeadlyMesh(theme);
        o->GetComponent<MeshRenderer>()->material->specular = 0.4f;
        {
            GameObject* warn = GameObject::Create("Warning", &o->transform());
            auto* r = warn->AddComponent<MeshRenderer>();
            r->mesh = RoadDressing::DeadlyMesh(theme, true);
            r->material = std::make_shared<Material>(Color::White());
            r->material->lit = false;
        }
        o->SetTag("Impact");
        o->SetLayer(15);
        level->deathImpacts.emplace_back(o->GetComponent<BoxCollider>());
        o->transform().SetPositionAndRotation(s.position + s.right * imp.x + s.up * 1.0f, s.rotation());
    }

    // Obstacle zones with pushable props.
    for (size_t zi = 0; zi < recipe.zones.size(); ++zi) {
        const auto& z = recipe.zones[zi];
        const SplineSample s = spline->Evaluate(z.at);
        GameObject* zone = Trigger("ObstacleZone" + std::to_string(zi), rt, s, {w + 2, 8, 40});
        zone->AddComponent<ObstacleTrigger>();
        for (int i = 0; i < z.props; ++i) {
            GameObject* prop = Box("Prop" + std::to_string(i), &zone->transform(), {1.2f, 1.2f, 1.2f}, Color::White());
            prop->GetComponent<MeshRenderer>()->mesh = RoadDressing::PushableMesh(theme);
            prop->SetTag("Obstacle");
            prop->AddComponent<Rigidbody>()->SetMass(40);
            const float x = -5.5f + 11.0f * float(i % 4) / 3.0f;
            prop->transform().SetLocalPosition({x, -4 + 0.6f, -12.0f + 8.0f * float(i / 4)});
        }
    }
    // The level and its zones read their children when they wake: wake them now that all are there.
    root->SetActive(true);
    if (!recipe.hovers.empty()) HoverRacers::Build(recipe, *spline, start, parent);

    // Camera rig with its poses, the race controller and the nitro preview root.
    GameObject* rig = GameObject::Create("RacerCamera", parent);
    rig->SetActive(false);
    rig->AddComponent<SplineTracer>();
    GameObject* camGo = GameObject::Create("MainCamera", &rig->transform());
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 70;
    cam->clearFlags = CameraClearFlags::Skybox;  // the theme's sky
    cam->farClipPlane = 6000;                    // the horizon ring stands a few km out
    cam->fadeNear = 6;                           // opponents passing the camera fade out
    // The theme's sun, sky, fog and ambient light.
    GameObject* sun = GameObject::Create("Sun", parent);
    sun->transform().SetRotation(math::Euler(theme.sunAngles.x, theme.sunAngles.y, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = theme.light;
    light->intensity = 1.0f;
    theme.ApplyRenderSettings(cam);
    root->AddComponent<LevelLook>()->theme = theme.name;
    camGo->AddComponent<ChromaticAberration>();
    GameObject::Create("Blur", &camGo->transform());
    // The camera rests high behind the car (the grid picture: the player's car, the opponents
    // beside and ahead, the start gate) and the menu pose only tilts it; at speed it closes in to
    // the racing position while the view widens.
    GameObject* mainPos = GameObject::Create("mainPos", &rig->transform());
    mainPos->transform().SetLocalPositionAndRotation({0, 5.2f, -11.0f}, math::Euler(14, 0, 0));
    GameObject* gamePos = GameObject::Create("gamePos", &rig->transform());
    gamePos->transform().SetLocalPositionAndRotation({0, 5.2f, -11.0f}, math::Euler(13, 0, 0));
    camGo->transform().SetLocalPositionAndRotation({0, 5.2f, -11.0f}, math::Euler(13, 0, 0));
    auto* racer = rig->AddComponent<RacerCamera>();
    racer->_mainCam = cam;
    racer->mainPos = &mainPos->transform();
    racer->gamePos = &gamePos->transform();
    rig->transform().SetPositionAndRotation(start.position, start.rotation());

    // The nitro offer's turning car stands in front of the camera, in the offer's window.
    GameObject* ui3d = GameObject::Create("UI_3D_Root", &camGo->transform());
    ui3d->transform().SetLocalPositionAndRotation({0, 1.6f, 13.0f}, math::Euler(-13, 0, 0));
    GameObject::Create("carPos", &ui3d->transform());
    ui3d->SetActive(false);

    RaceHud::Build(parent);

    GameObject* ctrlGo = GameObject::Create("Game_SceneCtrl", parent);
    ctrlGo->SetActive(false);
    auto* ctrl = ctrlGo->AddComponent<Game_SceneCtrl>();
    ctrl->currentLevel = level;
    ctrl->raceCam = racer;
    ctrl->UI_3D_Root = ui3d;
    rig->SetActive(true);
    ctrlGo->SetActive(true);
    return root;
}

}  // namespace nl
