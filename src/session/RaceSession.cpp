/*
 * Prepares the game's global state for one level, then steps the engine frame by frame until the
 * race ends and gathers what happened. Setup has to succeed before Run, which works on the
 * controller that Setup brought to readiness and on the seed, road width and loop fractions it
 * left in the members. The level and cars come either from recipes in memory or from a content
 * folder, and both paths end in the same wait for the controller. In Run each frame goes from
 * driver input through the engine step to the watch and the counters, so the figures describe the
 * frame just simulated. Configuration, player data and game state live in process-wide objects, so
 * sessions in one process share them.
 */
#include "session/RaceSession.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "frame/MPI.h"
#include "platform/content/ContentStore.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "race/AICarRace.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/HoverRacers.h"
#include "race/InputControl.h"
#include "race/Level.h"
#include "services/Util.h"
#include "world/WorldComponents.h"
#include "world/LevelBuilder.h"

namespace nl {

namespace {
constexpr float kDt = 1.0f / 60.0f;

void StepFrame() { Engine::Frame(kDt); }
}  // namespace

// Null until a controller exists, so Setup's wait loop and Run both test it before use.
Game_SceneCtrl* RaceSession::ctrl() const { return Game_SceneCtrl::InstanceIfAny(); }

std::string RaceSession::GeneratedContentDir() {
#ifdef NL_GENERATED_CONTENT_DIR
    // The error_code overload makes a failed file check read as "not there" instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(std::string(NL_GENERATED_CONTENT_DIR) + "/catalog.json", ec)) return NL_GENERATED_CONTENT_DIR;
#endif
    return "";
}

// The public fields (player, nitroStock, headless) are read here, so they must be set before the
// call. A false return leaves the global state already changed; nothing is rolled back.
bool RaceSession::Setup(const RaceContent& content, int level, uint32_t seed, int playerCar,
                        const std::string& contentRoot) {
    level_ = level;
    seed_ = seed;
    const TrackRecipe* recipe = nullptr;
    for (const auto& l : content.levels)
        if (l.level == level) recipe = &l;
    if (!recipe) {
        Log::Error("RaceSession: no recipe for level " + std::to_string(level));
        return false;
    }
    // The loops as track fractions: laid distances over the laid length.
    roadWidth_ = recipe->roadWidth;
    // Cleared so that a second Setup doesn't keep the loops of the level before.
    loops_.clear();
    {
        const LevelBuilder::Layout layout = LevelBuilder::LayTrack(*recipe);
        // With a laid length of 2000 m, a loop from 300 m to 400 m is stored as (0.15, 0.20). A
        // track of zero length stores no loops, which avoids the division.
        for (const auto& [entry, exit] : layout.loops)
            if (layout.length > 0) loops_.emplace_back(double(entry / layout.length), double(exit / layout.length));
    }
    // Seeded before the level and cars are made, so that random draws during set-up follow the
    // seed too.
    Util::SetRandomSeed(seed);
    // A fixed-dt run: loads finish within a frame, the calendar is the run's own, and nothing is
    // drawn (the race plays exactly as it does with a window).
    Engine::SetWaitForWorkers(true);
    Engine::SetHeadless(headless);
    DateTime::SetRunClock(DateTime(2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    // Built in memory, the recipes stand for the configuration too; otherwise the game's own
    // configuration asset is read below, so a simulated race is the game's race.
    ExcelMgr::soCore = content.MakeConfig();
    DataMgr& data = DataMgr::Instance();
    data.now = [] { return std::time_t(DateTime::UtcNow().EpochSeconds()); };
    if (player) {
        // The race works on a copy: charges spent in it don't reduce the stock in the caller's
        // record.
        data.playerData = std::make_unique<Player_Data>(*player);
    } else {
        data.playerData = std::make_unique<Player_Data>();
        // Levels count from 1 in this class and from 0 in the player data, so level 1 is stored as
        // 0.
        data.playerData->level = level - 1;
        data.playerData->currentCar = playerCar;
        data.playerData->yxCar = playerCar;
        data.playerData->AddCar(playerCar);
    }
    data.playerData->level_sheet = level - 1;
    // Must equal the stock that Run hands to the driver, because the autopilot takes the
    // difference as charges used. With 3 charges it fires once progress passes 0.15, then at about
    // 0.38 and 0.62.
    data.playerData->nitrogen = nitroStock;
    data.commonData = std::make_unique<Common_Data>();
    GameStateData::Reset();
    GameManager* gm = GameManager::Instance();
    gm->strMemory = "mid";
    // Run takes Ingame_CompletedLevel as the finish, so that state must not carry over from an
    // earlier race.
    gm->currentState = IngameState::Ingame_None;
    InputControl::Instance();
    if (contentRoot.empty()) {
        Game_SceneCtrl::carLoader = content.MakeCarLoader();
        LevelBuilder::Build(*recipe);
    } else {
        // Instantiation by address, finished on the spot so that runs with one seed repeat exactly.
        Game_SceneCtrl::carLoader = [](const LoadCar& entry, std::function<void(GameObject*)> done) {
            const ContentHandle h = ContentStore::InstantiateAsync(entry.ab_carPath);
            h.WaitForCompletion();
            // The callback answers in both outcomes: done gets the car, or nullptr after the error
            // is logged.
            h.Completed([done, entry](const ContentHandle& r) {
                if (auto go = r.Result<GameObject>())
                    done(go.get());
                else {
                    Log::Error("RaceSession: car model " + entry.ab_carPath + " failed: " + r.OperationException());
                    done(nullptr);
                }
            });
        };
        // The game's own content folder, with the generated content mounted beside it.
        std::string error;
        const std::string mainRoot = std::filesystem::path(RaceContent::DefaultDir()).parent_path().string();
        // The generated folder becomes the only store when the main one can't be initialized. If
        // the main one opens but the mount fails, set-up fails.
        const bool ok = ContentStore::Initialize(mainRoot, &error) ? ContentStore::Mount(contentRoot, &error)
                                                                    : ContentStore::Initialize(contentRoot, &error);
        if (!ok) {
            Log::Error("RaceSession: " + error);
            return false;
        }
        SOCoreSource::RegisterAssetType();
        const ContentHandle config = ContentStore::LoadAssetAsync<SOCoreSource>(ExcelMgr::kCoreSourceAddress);
        config.WaitForCompletion();
        if (auto core = config.Result<SOCoreSource>()) {
            // Replaces the configuration made from the recipes above.
            ExcelMgr::soCore = core;
        } else {
            Log::Error("RaceSession: the configuration asset did not load: " + config.OperationException());
            return false;
        }
        const ContentHandle scene = ContentStore::LoadSceneAsync(GameManager::LevelSceneAddress(level - 1));
        scene.WaitForCompletion();
        // Gives a load that is still pending up to 600 frames, 10 s of simulated time. The status
        // test below also catches one that is still running after that.
        for (int i = 0; i < 600 && !scene.IsDone(); ++i) StepFrame();
        if (scene.Status() != AsyncOperationStatus::Succeeded) {
            Log::Error("RaceSession: level scene did not load (" + std::to_string(int(scene.Status())) +
                       "): " + scene.OperationException());
            return false;
        }
    }
    // The controller is looked up again after each frame, since it may appear only once the level
    // has started running.
    for (int i = 0; i < 600; ++i) {
        StepFrame();
        if (ctrl() && ctrl()->isReady) return true;
    }
    Log::Error("RaceSession: level " + std::to_string(level) + " did not finish its set-up");
    return false;
}

// Without a ready controller the result carries the level number and defaults, with no frame
// simulated.
RaceSession::Result RaceSession::Run(float limitSeconds, float afterSeconds) {
    Result r;
    r.level = level_;
    Game_SceneCtrl* c = ctrl();
    if (!c || !c->isReady) return r;
    r.opponents = int(c->ais.size());
    const auto wall0 = std::chrono::steady_clock::now();
    c->GameStart();
    // Taken after GameStart, so race times count from the start and leave out the set-up frames.
    const double t0 = Time::timeAsDouble();
    GameManager* gm = GameManager::Instance();
    bool wasDead = false;
    double finishedAt = -1;
    const uint32_t road = 1u << 6;
    // Hover racers of the level, when it has them.
    HoverRacers* hoverGroup = GameObject::FindObjectOfType<HoverRacers>();
    std::vector<ObjRef<AICarRace>> hovers;
    if (hoverGroup) hovers = hoverGroup->racers;
    // The result has room for six hover racers; those beyond it are neither reported nor waited
    // for.
    if (hovers.size() > r.hovers.size()) hovers.resize(r.hovers.size());
    r.hoverCount = int(hovers.size());
    auto belowRoad = [&](const Vec3& pos, float& depth) {
        RaycastHit hit;
        // A hit counts only when the surface faces up, its normal within 60 degrees of vertical
        // (cosine 0.5), so ceilings and steep walls don't count as road overhead. On false, depth
        // is left as it was.
        if (!Physics::Raycast(pos, Vec3(0, 1, 0), hit, 20.0f, road) || hit.normal.y <= 0.5f) return false;
        depth = hit.distance;
        return true;
    };
    const bool trace = std::getenv("NL_RACESIM_TRACE") != nullptr;
    // Mixing in the level gives the driver different noise on each level of one seed. The unsigned
    // product wraps, which is well defined.
    PlaytestDriver who(driver, seed_ * 2654435761u + uint32_t(level_));
    RaceWatch watch;
    watch.Begin(*c, loops_, roadWidth_);
    for (;;) {
        // Input goes in before the step, so the frame simulated next already acts on it.
        who.Drive(*c, nitroStock);
        StepFrame();
        ++r.frames;
        const double now = Time::timeAsDouble() - t0;
        if (onFrame) onFrame(r.frames, now);
        watch.Frame(now, who.resets());
        if (CarMover* car = c->player ? c->player->carMover.get() : nullptr) {
            // Counts the change into the dead state, so a wreck that lies dead for 90 frames is
            // one death.
            if (car->isDead && !wasDead) ++r.deaths;
            r.rebirths = car->rebornCount;
            wasDead = car->isDead;
        }
        // A car below the road: the road lies above it within 20 m straight up.
        if (r.frames % 30 == 0) {
            // Checked every 30 frames, twice a simulated second, to spare rays. The depths are
            // therefore sampled, and a brief dip between two checks goes unrecorded.
            auto check = [&](CarRace* cr) {
                if (!cr || !cr->carMover) return;
                const Vec3 pos = cr->carMover->transform().position();
                RaycastHit hit;
                if (Physics::Raycast(pos, Vec3(0, 1, 0), hit, 20.0f, road) && hit.normal.y > 0.5f)
                    r.lowestBelowRoad = std::max(r.lowestBelowRoad, hit.distance);
            };
            check(c->player.get());
            for (auto& ai : c->ais) check(ai.get());
            for (size_t i = 0; i < hovers.size(); ++i) {
                float depth = 0;
                if (hovers[i] && belowRoad(hovers[i]->transform().position(), depth))
                    r.hovers[i].belowRoad = std::max(r.hovers[i].belowRoad, depth);
            }
        }
        int hoversDone = 0;
        for (size_t i = 0; i < hovers.size(); ++i) {
            AICarRace* h = hovers[i].get();
            if (!h) continue;
            // The time is kept from the first frame that shows the finish; later frames must not
            // overwrite it.
            if (h->isEnd && !r.hovers[i].finished) {
                r.hovers[i].finished = true;
                r.hovers[i].time = now;
            }
            r.hovers[i].falls = h->fallResets;
            r.hovers[i].crashes = h->crashResets;
            if (h->isEnd) ++hoversDone;
        }
        if (trace && r.frames % (std::getenv("NL_RACESIM_TRACE_EVERY") ? std::atoi(std::getenv("NL_RACESIM_TRACE_EVERY")) : 120) == 0 && c->player && c->player->carMover) {
            CarMover* car = c->player->carMover.get();
            const Vec3 p = car->transform().position();
            // Where the car sits on the road: across, above, and how its up leans from the road's.
            SplineSample at;
            c->currentLevel->sComputer->Project(at, p);
            const Vec3 rel = p - at.position;
            // Degrees a direction turns from the road's own, right positive.
            auto Across = [&](const Vec3& d) {
                // Only the ratio of the two parts matters, so a velocity works as well as a unit
                // direction: straight along the road gives 0, straight to the right about 90.
                return std::atan2(glm::dot(d, at.right), glm::dot(d, at.direction)) * 57.3f;
            };
            // The lean's dot product is clamped because rounding can push it just past 1, where
            // acos returns NaN.
            std::fprintf(stderr,
                         "t=%6.2f progress=%.3f speed=%6.1f max=%6.1f pos=(%.1f %.1f %.1f) across=%.1f above=%.1f "
                         "lean=%.0f grounded=%d grip=%d lane=%.1f steer=%.0f nose=%.0f motion=%.0f ais=",
                         now, c->player->sPath->GetCurrentProgress(), car->currentSpeed, car->vehicle()->maxSpeed(), p.x,
                         p.y, p.z, glm::dot(rel, at.right), glm::dot(rel, at.up),
                         std::acos(std::clamp(glm::dot(car->transform().up(), at.up), -1.0f, 1.0f)) * 57.3f,
                         car->vehicle()->isGrounded() ? 1 : 0, car->vehicle()->gripGround ? 1 : 0, car->targetNextPositionX,
                         car->currentSteerAngle, Across(car->transform().forward()), Across(car->body()->velocity()));
            // Each opponent prints as progress/speed/height, such as 0.412/180/y3g, with R during
            // a restart or g when it has grip ground.
            for (auto& ai : c->ais)
                if (ai)
                    std::fprintf(stderr, "%.3f/%.0f/y%.0f%s ", ai->sPath->GetCurrentProgress(), ai->carMover->currentSpeed,
                                 ai->carMover->transform().position().y,
                                 ai->carMover->isRestart ? "R" : (ai->carMover->vehicle()->gripGround ? "g" : ""));
            std::fprintf(stderr, "\n");
            for (auto& hv : hovers)
                if (AICarRace* h = hv.get()) {
                    const Vec3 q = h->transform().position();
                    std::fprintf(stderr, "   hover %s d=%.1f kmh=%.0f pos=(%.1f %.1f %.1f) hit=%.2f out=%.2f thrust=%.0f in=%d\n",
                                 h->gameObject().name().c_str(), h->GetWaypointProgressDistance(), h->GetKMH(), q.x, q.y, q.z,
                                 h->hit.distance, h->outSideNum, h->thrustForce, h->inRace ? 1 : 0);
                    if (Transform* m = h->WayPoint())
                        std::fprintf(stderr, "      marker (%.1f %.1f %.1f) up (%.2f %.2f %.2f)\n", m->position().x, m->position().y,
                                     m->position().z, m->up().x, m->up().y, m->up().z);
                }
        }
        // Runs once, as finishedAt is set here. The rank is read in this same frame, before
        // opponents still racing come in.
        if (finishedAt < 0 && gm->currentState == IngameState::Ingame_CompletedLevel) {
            finishedAt = now;
            r.finished = true;
            r.place = GameStateData::rank;
            r.sim_seconds = now;
        }
        int done = 0;
        // An opponent whose mover is no longer active counts as finished.
        for (auto& ai : c->ais)
            if (ai && ai->carMover && !ai->carMover->activate) ++done;
        r.opponents_finished = done;
        // After a finish at 95 s with afterSeconds 20, the loop ends when all rivals are in, or at
        // 115 s at the latest. With afterSeconds 0 it ends in the finishing frame.
        if (finishedAt >= 0 && ((done == r.opponents && hoversDone == int(hovers.size())) || now - finishedAt >= afterSeconds))
            break;
        // The limit applies only while the player is still racing; finished stays false and place
        // 0.
        if (finishedAt < 0 && now >= limitSeconds) {
            r.sim_seconds = now;
            break;
        }
    }
    r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    watch.End();
    r.playtest = watch.figures;
    for (size_t i = 0; i < hovers.size(); ++i) {
        AICarRace* h = hovers[i].get();
        if (!h) continue;
        const Vec3 pos = h->transform().position();
        float depth = 0;
        r.hovers[i].endBelowRoad = belowRoad(pos, depth);
        // Distance to the nearest point of the route; it stays 0 when the group has no circuit.
        if (hoverGroup && hoverGroup->circuit)
            r.hovers[i].endOffRoute =
                math::Distance(pos, hoverGroup->circuit->GetRoutePosition(hoverGroup->circuit->NearestDistance(pos)));
        if (h->disCounter) r.hovers[i].rank = h->disCounter->rank;
    }
    return r;
}

}  // namespace nl
