#include "world/LevelBuilder.h"

#include <algorithm>
#include <tuple>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaticAberration.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineTracer.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "race/ObstacleTrigger.h"
#include "race/RaceHud.h"
#include "race/RacerCamera.h"
#include "race/RacerCameraBlockers.h"
#include "world/CoverPieces.h"
#include "race/Stunts.h"
#include "world/HoverRacersBuilder.h"
#include "world/LevelLook.h"
#include "world/LevelTheme.h"
#include "world/PropLayer.h"
#include "world/RoadDressing.h"
#include "world/SceneryBuilder.h"
#include "world/TrackRoad.h"
#include "world/TrackSurvey.h"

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
        const float from = t.dist;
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
        if (!seg.cover.empty()) out.covers.push_back({from, t.dist, seg.cover});
    }
    out.length = t.dist;
    return out;
}

void LevelBuilder::SetSceneryWhenHeadless(bool build) { SceneryWhenHeadless() = build; }

namespace {

// What the steps of LevelBuilder::Build share: the recipe, its laid-out track and the objects the
// steps hang theirs on. Each step adds its objects in the order the level has always had them.
struct LevelParts {
    const TrackRecipe& recipe;
    LevelBuilder::Layout layout;
    const LevelTheme& theme;
    float w = 0;                  // road width, m
    Transform* parent = nullptr;  // where the level, the camera rig and the controller go
    GameObject* root = nullptr;   // "Level"
    Transform* rt = nullptr;      // the level's transform
    GameObject* trackGo = nullptr;
    SplineComputer* spline = nullptr;
    TrackRoad* road = nullptr;
    Level* level = nullptr;
    float L = 0;                  // the spline's true length, m
    float scale = 1;              // laid distances onto the true length
    float finishAt = 0;           // m
    SplineSample start{};

    SplineSample At(float metres) const { return spline->Evaluate(std::clamp(double(metres / L), 0.0, 1.0)); }
    std::vector<std::pair<float, float>> Scaled(std::vector<std::pair<float, float>> ranges) const {
        for (auto& [a, b] : ranges) {
            a *= scale;
            b *= scale;
        }
        return ranges;
    }
};

const LevelTheme& ThemeOf(const TrackRecipe& recipe) {
    return recipe.theme.empty() || !LevelTheme::Find(recipe.theme) ? LevelTheme::ForLevel(recipe.level)
                                                                   : *LevelTheme::Find(recipe.theme);
}

// The track spline on layer 6 with its road.
void LayRoad(LevelParts& l) {
    l.trackGo = GameObject::Create("Track", l.rt);
    l.trackGo->SetLayer(6);
    l.spline = l.trackGo->AddComponent<SplineComputer>();
    l.spline->SetType(SplineComputer::Type::CatmullRom);
    l.spline->SetPoints(l.layout.points);
    l.spline->Rebuild();
    l.road = l.trackGo->AddComponent<TrackRoad>();
    l.road->spline = l.spline;
    l.road->width = l.w;
    l.L = l.spline->CalculateLength(0.0, 1.0);
    // Laid distances run a little off the curve's true length; scale them onto it.
    l.scale = l.layout.length > 0 ? l.L / l.layout.length : 1.0f;
}

// Start grid: the player in the middle lane, the opponents in the side lanes beside and ahead of
// the player (two) and behind (two), so the start picture shows the field; the start gate just
// ahead of the grid's front row.
void PlaceStartGrid(LevelParts& l) {
    l.start = l.At(40);
    GameObject* sp = GameObject::Create("StartPoint", l.rt);
    sp->transform().SetPositionAndRotation(l.start.position + l.start.up * 0.6f, l.start.rotation());
    const Vec2 slots[] = {{-4.5f, 7}, {4.5f, 7}, {-4.5f, 16}, {4.5f, 16}, {-4.5f, -8}, {4.5f, -8}};
    for (int i = 0; i < 6; ++i) {
        GameObject* s = GameObject::Create("slot" + std::to_string(i), &sp->transform());
        s->transform().SetLocalPosition({slots[i].x, 0, slots[i].y});
    }
    const SplineSample g = l.At(40 + 22);
    GameObject* gate = RoadDressing::Arch("start", l.theme, l.w * 0.5f * std::max(1.0f, g.size), l.rt);
    gate->transform().SetPositionAndRotation(g.position, g.rotation());
}

// Finish line, parking slots, the level component, the end camera and effects.
void PlaceFinish(LevelParts& l) {
    l.finishAt = l.L - 90;
    GameObject* finish = Trigger("Finish", l.rt, l.At(l.finishAt), {l.w + 8, 8, 3});
    {
        const SplineSample f = l.At(l.finishAt);
        GameObject* arch = RoadDressing::Arch("finish", l.theme, l.w * 0.5f * std::max(1.0f, f.size), l.rt);
        arch->transform().SetPositionAndRotation(f.position, f.rotation());
    }
    finish->SetTag("Stunt");
    finish->AddComponent<Stunts>()->stuntType = StuntType::Finish;
    GameObject* endPos = GameObject::Create("EndPos", l.rt);
    const SplineSample park = l.At(l.finishAt + 45);
    endPos->transform().SetPositionAndRotation(park.position + park.up * 0.6f, park.rotation());
    for (int i = 0; i < 6; ++i) {
        GameObject* s = GameObject::Create("park" + std::to_string(i), &endPos->transform());
        s->transform().SetLocalPosition({-6.0f + 2.4f * i, 0, 0});
    }
    l.level = l.root->AddComponent<Level>();
    l.level->sComputer = l.spline;
    l.level->roadWidth = l.w;
    // The end view: beside the road past the parking slots, looking back at the cars coming in
    // under the finish arch.
    GameObject* endCam = GameObject::Create("end_Cam", l.rt);
    {
        const Vec3 eye = park.position + park.up * 5.5f + park.direction * 16.0f + park.right * 7.0f;
        const SplineSample f = l.At(l.finishAt);
        const Vec3 look = glm::mix(f.position, park.position, 0.55f) + f.up * 2.5f;
        endCam->transform().SetPositionAndRotation(eye, math::LookRotation(look - eye, math::kUp));
    }
    l.level->end_Cam = &endCam->transform();
    for (int i = 0; i < 2; ++i) {
        GameObject* fx = GameObject::Create("end_fx" + std::to_string(i), l.rt);
        fx->transform().SetPosition(park.position + park.right * (i == 0 ? -8.0f : 8.0f) + park.up * 2.0f);
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->startColor = i == 0 ? Color(1, 0.8f, 0.2f, 1) : Color(0.3f, 0.7f, 1, 1);
        ps->emissionRate = 40;
        l.level->end_fx.emplace_back(fx);
    }
}

// The road's material and colour; its covers' solid pieces (the camera's blockers and the
// colliders a car meets, built the same with or without a window); and, when drawn, its dressing
// and the scenery around it.
void DressRoad(LevelParts& l) {
    auto roadMat = std::make_shared<Material>(Color::White());
    l.level->road_mat = roadMat;
    l.trackGo->AddComponent<MeshRenderer>()->material = roadMat;  // the road draws with the level's material
    l.road->color = l.theme.road;
    const bool drawn = !Engine::headless() || SceneryWhenHeadless();
    if (l.layout.covers.empty() && !drawn) return;
    const TrackSurvey survey = TrackSurvey::Make(*l.spline, l.w, l.Scaled(l.layout.loops), l.Scaled(l.layout.ramps));
    std::vector<RoadDressing::Cover> covers = l.layout.covers;
    for (RoadDressing::Cover& c : covers) {
        c.from *= l.scale;
        c.to *= l.scale;
    }
    const std::vector<CoverPieces::Piece> pieces = CoverPieces::Build(survey, covers);
    CoverPieces::AddTo(*l.root->AddComponent<RacerCameraBlockers>(), pieces);
    CoverPieces::MakeColliders(pieces, l.rt);
    if (drawn) {
        const uint32_t seed = uint32_t(l.recipe.level) * 7919u + 13u;
        RoadDressing::Build(l.theme, survey, l.Scaled(l.layout.ramps), l.rt, covers, pieces);
        SceneryBuilder::Build(l.theme, survey, seed, l.rt);
    }
}

// A save point every 400 m up to 100 m before the finish.
void PlaceSavePoints(LevelParts& l) {
    GameObject* saves = GameObject::Create("SavePoints", l.rt);
    for (float d = 400; d < l.finishAt - 100; d += 400) {
        GameObject* s = Trigger("SavePoint", &saves->transform(), l.At(d), {l.w, 6, 2});
        s->SetTag("SavePoint");
        // Under a tunnel's vault or a gallery's roof the save point has no arch of its own.
        const bool covered = std::any_of(l.layout.covers.begin(), l.layout.covers.end(), [&](const RoadDressing::Cover& c) {
            return d >= c.from * l.scale - 10 && d <= c.to * l.scale + 10;
        });
        if (covered) continue;
        const SplineSample p = l.At(d);
        GameObject* arch = RoadDressing::Arch("save", l.theme, l.w * 0.5f * std::max(1.0f, p.size), &saves->transform());
        arch->transform().SetPositionAndRotation(p.position, p.rotation());
    }
}

// Grip markers around every loop.
void PlaceGripMarkers(LevelParts& l) {
    const float w = l.w;
    for (const auto& [entry, exit] : l.layout.loops) {
        // The entry marker, and more "on" markers round the loop: a car reborn inside the loop
        // (a rebirth clears grip) takes grip again at the next one instead of sliding back down.
        for (float d = entry * l.scale - 12; d < exit * l.scale - 6; d += 12) {
            GameObject* on = Trigger("GripOn", l.rt, l.At(d), {1.5f * w + 4, 6, 2});
            on->SetTag("Stunt");
            const SplineSample p = l.At(d);
            GameObject* band = RoadDressing::GripBand(true, 0.5f * w * p.size, l.rt);
            band->transform().SetPositionAndRotation(p.position, p.rotation());
            auto* a = on->AddComponent<Stunts>();
            a->stuntType = StuntType::GripZone;
            a->bol = true;
        }
        GameObject* off = Trigger("GripOff", l.rt, l.At(exit * l.scale + 14), {1.5f * w + 4, 6, 2});
        {
            const SplineSample p = l.At(exit * l.scale + 14);
            GameObject* band = RoadDressing::GripBand(false, 0.5f * w * p.size, l.rt);
            band->transform().SetPositionAndRotation(p.position, p.rotation());
        }
        off->SetTag("Stunt");
        auto* b = off->AddComponent<Stunts>();
        b->stuntType = StuntType::GripZone;
        b->bol = false;
    }
}

// Deadly obstacles (layer 15 once the level wakes).
void PlaceImpacts(LevelParts& l) {
    GameObject* impacts = GameObject::Create("Impacts", l.rt);
    for (const auto& imp : l.recipe.impacts) {
        const SplineSample s = l.spline->Evaluate(imp.at);
        GameObject* o = Box("Impact", &impacts->transform(), {2, 2, 2}, Color::White());
        o->GetComponent<MeshRenderer>()->mesh = RoadDressing::DeadlyMesh(l.theme);
        o->GetComponent<MeshRenderer>()->material->specular = 0.4f;
        {
            GameObject* warn = GameObject::Create("Warning", &o->transform());
            auto* r = warn->AddComponent<MeshRenderer>();
            r->mesh = RoadDressing::DeadlyMesh(l.theme, true);
            r->material = std::make_shared<Material>(Color::White());
            r->material->lit = false;
        }
        o->SetTag("Impact");
        o->SetLayer(15);
        l.level->deathImpacts.emplace_back(o->GetComponent<BoxCollider>());
        o->transform().SetPositionAndRotation(s.position + s.right * imp.x + s.up * 1.0f, s.rotation());
    }
}

// Obstacle zones with pushable props.
void PlaceObstacleZones(LevelParts& l) {
    for (size_t zi = 0; zi < l.recipe.zones.size(); ++zi) {
        const auto& z = l.recipe.zones[zi];
        const SplineSample s = l.spline->Evaluate(z.at);
        GameObject* zone = Trigger("ObstacleZone" + std::to_string(zi), l.rt, s, {l.w + 2, 8, 40});
        zone->AddComponent<ObstacleTrigger>();
        for (int i = 0; i < z.props; ++i) {
            GameObject* prop = Box("Prop" + std::to_string(i), &zone->transform(), {1.2f, 1.2f, 1.2f}, Color::White());
            prop->GetComponent<MeshRenderer>()->mesh = RoadDressing::PushableMesh(l.theme);
            prop->SetTag("Obstacle");
            prop->SetLayer(kPropLayer);
            prop->AddComponent<Rigidbody>()->SetMass(40);
            const float x = -5.5f + 11.0f * float(i % 4) / 3.0f;
            prop->transform().SetLocalPosition({x, -4 + 0.6f, -12.0f + 8.0f * float(i / 4)});
        }
    }
}

// The camera rig with its poses, the theme's sun, sky, fog and ambient light, and the nitro
// preview root in front of the camera. Returns the rig's camera; `ui3d` gets the preview root.
RacerCamera* BuildCameraRig(LevelParts& l, GameObject*& rigOut, GameObject*& ui3d) {
    GameObject* rig = GameObject::Create("RacerCamera", l.parent);
    rig->SetActive(false);
    rig->AddComponent<SplineTracer>();
    GameObject* camGo = GameObject::Create("MainCamera", &rig->transform());
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 70;
    cam->clearFlags = CameraClearFlags::Skybox;  // the theme's sky
    cam->farClipPlane = 6000;                    // the horizon ring stands a few km out
    cam->fadeNear = 6;                           // opponents passing the camera fade out
    GameObject* sun = GameObject::Create("Sun", l.parent);
    sun->transform().SetRotation(math::Euler(l.theme.sunAngles.x, l.theme.sunAngles.y, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = l.theme.light;
    light->intensity = 1.0f;
    l.theme.ApplyRenderSettings(cam);
    l.root->AddComponent<LevelLook>()->theme = l.theme.name;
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
    rig->transform().SetPositionAndRotation(l.start.position, l.start.rotation());

    // The nitro offer's turning car stands in front of the camera, in the offer's window.
    ui3d = GameObject::Create("UI_3D_Root", &camGo->transform());
    ui3d->transform().SetLocalPositionAndRotation({0, 1.6f, 13.0f}, math::Euler(-13, 0, 0));
    GameObject::Create("carPos", &ui3d->transform());
    // It stands on a turntable of its own (beside carPos, whose first child is the car): a dark
    // disc with a bright rim, its top where the wheels touch.
    GameObject* stand = GameObject::Create("stand", &ui3d->transform());
    for (auto [radius, height, color] : {std::tuple{3.2f, 0.22f, Color(1.0f, 0.78f, 0.2f, 1)}, std::tuple{3.0f, 0.3f, Color(0.12f, 0.1f, 0.26f, 1)}}) {
        GameObject* disc = GameObject::Create("disc", &stand->transform());
        disc->transform().SetLocalPosition({0, -0.2f - height * 0.5f - (radius > 3.1f ? 0.04f : 0.0f), 0});
        auto* r = disc->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Cylinder(radius, height, 48);
        r->material = std::make_shared<Material>(color);
    }
    ui3d->SetActive(false);
    rigOut = rig;
    return racer;
}

}  // namespace

GameObject* LevelBuilder::Build(const TrackRecipe& recipe, Transform* parent) {
    LevelParts l{recipe, LayTrack(recipe), ThemeOf(recipe)};
    l.w = recipe.roadWidth;
    l.parent = parent;
    l.root = GameObject::Create("Level", parent);
    l.root->SetActive(false);
    l.rt = &l.root->transform();

    LayRoad(l);
    PlaceStartGrid(l);
    PlaceFinish(l);
    DressRoad(l);
    PlaceSavePoints(l);
    PlaceGripMarkers(l);
    PlaceImpacts(l);
    PlaceObstacleZones(l);
    // The level and its zones read their children when they wake: wake them now that all are there.
    l.root->SetActive(true);
    if (!recipe.hovers.empty()) HoverRacersBuilder::Build(recipe, *l.spline, l.start, parent);

    GameObject* rig = nullptr;
    GameObject* ui3d = nullptr;
    RacerCamera* racer = BuildCameraRig(l, rig, ui3d);
    RaceHud::Build(parent);

    GameObject* ctrlGo = GameObject::Create("Game_SceneCtrl", parent);
    ctrlGo->SetActive(false);
    auto* ctrl = ctrlGo->AddComponent<Game_SceneCtrl>();
    ctrl->currentLevel = l.level;
    ctrl->raceCam = racer;
    ctrl->UI_3D_Root = ui3d;
    rig->SetActive(true);
    ctrlGo->SetActive(true);
    return l.root;
}

}  // namespace nl
