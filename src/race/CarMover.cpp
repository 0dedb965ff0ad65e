#include "race/CarMover.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/DataMgr.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "frame/M_Operation.h"
#include "frame/MPI.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TransformTweens.h"
#include "race/CarRace.h"
#include "race/DistanceCounter.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/RaceTapeDeck.h"
#include "race/Level.h"
#include "race/RaceSounds.h"
#include "race/RaceTuning.h"
#include "race/RacerCamera.h"
#include "race/Stunts.h"
#include "services/LG_lEVEL.h"
#include "services/RoutineExtent.h"
#include "services/SdkMgr.h"
#include "services/Util.h"

namespace nl {

namespace {

// Bit masks with one bit per physics layer: 1u << 6 selects layer 6 for the ground ray, 1u << 10
// selects layer 10, where the car bodies sit, for the rebirth overlap test.
constexpr uint32_t kRoadMask = 1u << 6;
constexpr uint32_t kCarMask = 1u << 10;

// False when there is no GameManager, so Update then does nothing.
bool Playing() {
    GameManager* gm = GameManager::InstanceIfAny();
    return gm && gm->currentState == IngameState::Ingame_Playing;
}

std::string MemoryTier() {
    GameManager* gm = GameManager::InstanceIfAny();
    return gm ? gm->strMemory : std::string();
}

// Null when no race scene controller exists. CurrentLevel and RaceCam pass that null on, which is
// why their callers test the result before use.
Game_SceneCtrl* Ctrl() { return Game_SceneCtrl::InstanceIfAny(); }

Level* CurrentLevel() {
    Game_SceneCtrl* c = Ctrl();
    return c ? c->currentLevel.get() : nullptr;
}

RacerCamera* RaceCam() {
    Game_SceneCtrl* c = Ctrl();
    return c ? c->raceCam.get() : nullptr;
}

float RandomRange(float lo, float hi) { return float(Util::NextDouble(lo, hi)); }

GameObject* FindChild(Transform& t, const char* name) {
    Transform* c = t.Find(name);
    return c ? &c->gameObject() : nullptr;
}

// The input singleton's reset at a crash, scene entry and race end.
void DisableInput() { InputControl::Instance()->SetInputControl(false); }

// Particles of the rebirth flash.
constexpr int kRebirthFlash = 40;

}  // namespace

// ---- creation and placement -------------------------------------------------------------------

void CarMover::Awake() {
    vehicle_ = GetComponent<VehiclePhysics>();
    rb_ = GetComponent<Rigidbody>();
    // Takes the first collider that is not a trigger as the body. Nitro later switches collisions
    // off and on for this one collider, so a trigger picked here would leave the body colliding
    // during a boost.
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (!c->isTrigger) {
            collider_ = c;
            break;
        }
    // The named children are optional: one that is not found leaves its member unset, and the
    // later uses test for that.
    Transform& t = transform();
    if (GameObject* label = FindChild(t, "disCounter")) disCounter_ = label->GetComponent<DistanceCounter>();
    if (GameObject* g = FindChild(t, "Trail")) trail_ = g;
    if (GameObject* g = FindChild(t, "Trail_1")) trail_1_ = g;
    if (GameObject* g = FindChild(t, "Car_explode_ball")) Car_explode_balll = g;
    if (GameObject* g = FindChild(t, "nitrogenFX")) nitrogenFX_ = g;
    if (GameObject* g = FindChild(t, "smoke")) smoke_ = g;
    // The effects that wake (the explosion, the nitro flames) or burst (the rebirth flash) mid-race
    // take their room now (drawing only).
    for (GameObject* fx : {Car_explode_balll.get(), nitrogenFX_.get()})
        if (fx)
            for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>(true)) ps->Reserve();
    if (GameObject* flash = FindChild(t, "rebirthFX"))
        if (auto* ps = flash->GetComponent<ParticleSystem>()) ps->Reserve(kRebirthFlash);
    inputs = std::make_shared<VehicleInputs>();

    const std::string tier = MemoryTier();
    if (tier == "low") {
        if (trail_) trail_->SetActive(false);
        if (trail_1_) trail_1_->SetActive(false);
        if (windlinesEffect) windlinesEffect->emissionRate /= 2.0f;
        if (smoke_) smoke_->SetActive(false);
        // Scales the wind particle cap worked out in Effects: 0.3 on "low", 0.6 on "mid" and 1 for
        // any other tier.
        windQualityNum = 0.3f;
        if (nitrogenFX_) {
            for (const char* n : {"Car_speedup_chehen_L", "Car_speedup_chehen_R"})
                if (GameObject* g = FindChild(nitrogenFX_->transform(), n)) g->SetActive(false);
        }
    } else if (tier == "mid") {
        if (trail_) trail_->SetActive(true);
        if (trail_1_) trail_1_->SetActive(true);
        if (windlinesEffect) windlinesEffect->emissionRate /= 0.8f;
        if (smoke_) smoke_->SetActive(true);
        windQualityNum = 0.6f;
    } else {
        if (smoke_) smoke_->SetActive(true);
        windQualityNum = 1;
    }
    // Distance to step back along the track at a rebirth. It grows by respawnPercent whenever the
    // chosen spot is taken and returns to this value once the car is placed.
    dj_spawn = RaceTuning::Total().respawnPercent;
}

void CarMover::InitVehicle() {
    if (!vehicle_) return;
    const GameTotal_SO& total = RaceTuning::Total();
    vehicle_->settings.maxSpeedLimit = total.maxspeed_limit;
    vehicle_->settings.explosionForce = total.explosionForce;
    vehicle_->Initialize(0);
}

// Does nothing without a body or a colour list. The random index relies on RandomRange excluding
// its upper bound, since the size itself would be one past the last colour.
void CarMover::AI_RandomColor() {
    const auto& colors = RaceTuning::Total().raceColors;
    if (!carBody || colors.empty()) return;
    const Color& c = colors[size_t(Util::RandomRange(0, int(colors.size())))];
    if (auto* r = carBody->gameObject().GetComponent<MeshRenderer>()) r->SetColorOverride("_Color0", c);
}

// The point the car steers towards, or null when the car has no root or no path. Moving it
// sideways is how both player and AI change lane.
Transform* CarMover::TargetPoint() const {
    CarRace* root = carRace.get();
    return root && root->sPath ? root->sPath->TargetPoint() : nullptr;
}

// Falls back to 0.0 without a root or path, so the distance label and the rebirth choice then work
// from the start of the track.
double CarMover::Progress() const {
    CarRace* root = carRace.get();
    return root && root->sPath ? root->sPath->GetCurrentProgress_D() : 0.0;
}

// ---- activation -------------------------------------------------------------------------------

void CarMover::ActivateRace() {
    activate = true;
    if (vehicle_) {
        vehicle_->canControl = true;
        vehicle_->StartEngine();
        // The physics gets the same shared object that the throttle methods write to each frame.
        // Replacing the pointer later, instead of changing its fields, would cut the car off from
        // its controls.
        vehicle_->OverrideInputs(inputs);
    }
    CarRace* root = carRace.get();
    const int id = root ? root->carID : 0;
    if (isAI) {
        // Must come before the first Update, so that an AI car starts in the lane it already
        // stands in instead of swerving to the default one.
        SetInitSteer();
        if (const CarsExcelItem* row = RaceTuning::Car(id)) maxSpeed = defalutMaxSpeed = float(row->maxSpeed);
        if (carSource[1]) {
            carSource[1]->SetVolume(0);
            carSource[1]->Play();
        }
        if (carSource[0]) carSource[0]->Stop();
        const Vec2 steer = RaceTuning::Total().aiSteer;
        // First lane change, at a random delay between aiSteer.x and aiSteer.y from now; AI_Steer
        // draws the later ones in the same way.
        ai_SteerT = Time::time() + RandomRange(steer.x, steer.y);
    } else {
        const GameTotal_SO& total = RaceTuning::Total();
        Player_Data* player = DataMgr::Instance().playerData.get();
        const int yxCar = player ? player->yxCar : id;
        // The player's chosen car comes first, then the id of this car's root. If neither has a
        // table row, the current maxSpeed and default_finalRatio stay as the base and control is
        // 0.
        const CarsExcelItem* row = RaceTuning::Car(yxCar);
        if (!row) row = RaceTuning::Car(id);
        int control = row ? row->control : 0;
        int speed = row ? row->maxSpeed : int(maxSpeed);
        int accel = row ? row->acceleration : int(default_finalRatio);
        if (M_Operation::isOperation) {
            const auto& list = M_Operation::Instance().configs.rc_is_control;
            // The first entry is both the control value and the switch for the others. With {2,
            // 180, 90}, control becomes 2 and speed 180, but acceleration keeps its table value
            // because that needs a first entry of at least 3.
            const int n = list.empty() ? 0 : list[0];
            if (n >= 1) control = n;
            if (n >= 2 && list.size() > 1) speed = list[1];
            if (n >= 3 && list.size() > 2) accel = list[2];
        }
        std::array<int, 3> lv{0, 0, 0};
        if (player)
            if (CarUpAttribute* own = player->GetOwnCarAttribute(yxCar)) lv = own->expLvs;
        const auto& exp = total.carExp;
        // Upgrade gain per level, in the order control, speed, acceleration; a missing entry adds
        // nothing. With a base speed of 200, speed level 3 and a gain of 5, maxSpeed is 215 and
        // the nitro extra is 64.5.
        auto gain = [&](size_t i) { return i < exp.size() ? exp[i] : 0; };
        maxSpeed = float(speed + lv[1] * gain(1));
        defalutMaxSpeed = maxSpeed;
        mNitrogenBoostSpeed = 0.3f * maxSpeed;
        default_finalRatio = float(accel + lv[2] * gain(2));
        // Clamped before the division, so upgrades cannot push the sensitivity above control_limit
        // / control_sensitivity.
        const int c = std::clamp(control + lv[0] * gain(0), 0, int(total.control_limit));
        sensitivity = float(c) / total.control_sensitivity;
        if (carSource[0]) {
            carSource[0]->SetVolume(0);
            carSource[0]->Play();
        }
        if (carSource[1]) carSource[1]->Stop();
        ShowWindLines(true);
    }
    if (vehicle_) vehicle_->SetMaxSpeed(maxSpeed);
}

// ---- per frame --------------------------------------------------------------------------------

void CarMover::Update() {
    if (!Playing() || !activate) return;
    GhostCheck();
    RestartCheck();
    if (isAI) {
        AI_MoveForward();
        AI_Steer();
        if (carSource[1] && vehicle_) {
            const float r = math::Clamp01(currentSpeed / vehicle_->maxSpeed());
            carSource[1]->SetVolume(0.2f * r);
        }
    } else {
        if (!isImpact) {
            AirCheck();
            if (!isRestart) Player_MoveForward();
            Player_Steer();
        }
        MPI::Instance().DisPatch("KMH_Event", int(currentSpeed * 0.75f));
        Effects();
    }
    HandleSteering();
    if (vehicle_) currentSpeed = vehicle_->speed();
    if (disCounter_) disCounter_->distance = float(Progress());
    if (waitingRestart && isRestart && Time::frameCount() % kRebirthRetryFrames == 0) BeRebornCar(true);
}

void CarMover::FixedUpdate() {
    // The loop rail. A loop asks many g of the car; springs and tyres alone would bounce it off
    // or press its body into the road and stall it. Between the loop's grip markers, while the
    // car is near the road, each physics step puts it on the road at its ride height, lined up
    // with the road (its heading across the road stays its own), moving along the road at its
    // own speed plus its own sideways drift. Grip gravity (the vehicle's) keeps the speed free
    // of the climb, so a held throttle goes round at speed.
    if (!activate || isRestart || isImpact || !vehicle_ || !vehicle_->gripGround || !rb_ || rb_->isKinematic()) return;
    CarRace* root = carRace.get();
    SplineComputer* track = root ? root->sComputer.get() : nullptr;
    if (!track) return;
    SplineSample s;
    const Vec3 pos = transform().position();
    track->Project(s, pos, railHint_, 0.0, 1.0);
    const Vec3 rel = pos - s.position;
    Level* level = CurrentLevel();
    const float half = 0.5f * (level ? level->roadWidth : 16.0f) * std::max(1.0f, s.size);
    float across = glm::dot(rel, s.right);
    const float above = glm::dot(rel, s.up);
    if (std::abs(across) > half + 2.0f || std::abs(above - rideHeight) > 2.5f) return;  // off it: it falls
    const Vec3 v = rb_->velocity();
    const float ahead = std::max(0.0f, glm::dot(v, s.direction));
    float sideways = glm::dot(v, s.right);
    // The loop's rails: a car at the edge stays on the road, its drift outward taken away.
    const float edge = half - 1.2f;
    if (std::abs(across) > edge) {
        across = std::copysign(edge, across);
        if (sideways * across > 0) sideways = 0;
    }
    Vec3 heading = transform().forward() - s.up * glm::dot(transform().forward(), s.up);
    if (glm::dot(heading, s.direction) < 0.2f) heading = s.direction;  // never turned across or back
    transform().SetPositionAndRotation(s.position + s.right * across + s.up * rideHeight,
                                       math::LookRotation(math::SafeNormalize(heading), s.up));
    Physics::SyncTransforms();
    rb_->SetVelocity(s.direction * ahead + s.right * sideways);
    rb_->SetAngularVelocity(s.up * glm::dot(rb_->angularVelocity(), s.up));
}

// Detects a real jump, so that landing plays a sound and shakes the camera. The ray goes down
// along the road's own up axis, which also works on banked or looping track. A hit 3.5 m away sets
// inAir; a 1.5 m hop does not and lands silently. inAir then stays 1 until the wheels touch
// ground.
void CarMover::AirCheck() {
    Transform* target = TargetPoint();
    if (!target || !vehicle_) return;
    const Vec3 pos = transform().position();
    // The 100 m ray only counts for a fast car off the ground; otherwise only its push of moved
    // transforms to the physics world is kept, so the world sees them in the same order.
    if (inAir == 0 && !vehicle_->isGrounded() && currentSpeed > 50) {
        if (Physics::Raycast(pos, -target->up(), airHit, 100.0f, kRoadMask) && math::Distance(airHit.point, pos) > 2.0f)
            inAir = 1;
    } else {
        Physics::SyncTransforms();
    }
    if (inAir == 1 && vehicle_->isGrounded()) {
        inAir = 0;
        PlayCrashBlock();
        if (RacerCamera* cam = RaceCam()) cam->Shake();
    }
}

void CarMover::PlayCrashBlock() { RaceSounds::Play(Util::RandomRange(0, 2) == 0 ? "003_crash_ground" : "006_crash_block"); }

void CarMover::Player_MoveForward() {
    InputControl* input = InputControl::Instance();
    const float dt = Time::deltaTime();
    if (isNitrogen || RaceTapeDeck::Accelerating(input->isAccelerating)) {
        throttleInput = 1;
        brakeInput = 0;
    } else {
        throttleInput -= dt;
        brakeInput += dt;
    }
    throttleInput = math::Clamp01(throttleInput);
    brakeInput = math::Clamp01(brakeInput);
    inputs->throttle = throttleInput;
    inputs->handbrake = brakeInput;
}

void CarMover::Player_Steer() {
    targetNextPositionX = std::clamp(RaceTapeDeck::Shift(InputControl::Instance()->ShiftOffsetInput) * sensitivity, -offsetX, offsetX);
    SteerTargetToLane();
}

void CarMover::Effects() {
    const float max = vehicle_ ? vehicle_->maxSpeed() : 0.0f;
    const float r = max > 0 ? math::Clamp01(currentSpeed / max) : 0.0f;
    if (windlinesEffect) {
        Color c = windlinesEffect->startColor;
        c.a = math::Clamp01((50.0f + 100.0f * r) / 255.0f);
        windlinesEffect->startColor = c;
        windlinesEffect->startSpeed = currentSpeed / 3.6f;
        // More of them at speed, half as many again while nitro runs.
        windlinesEffect->maxParticles = max > 0 ? int(currentSpeed * (36.0f / max) * windQualityNum * (isNitrogen ? 1.5f : 1.0f)) : 0;
    }
    if (carSource[0]) carSource[0]->SetVolume(isNitrogen ? r * 0.3f : r * 0.15f);
    if (MemoryTier() != "low" && smoke_) smoke_->SetActive(currentSpeed < 25);
}

void CarMover::HandleSteering() {
    Transform* target = TargetPoint();
    if (!target) return;
    const Vec3 local = transform().InverseTransformPoint(target->position());
    const float len = math::Length(local);
    currentSteerAngle = len > 1e-6f ? local.x / len * mSteerAngle : 0.0f;
    // Counter-steer: the wheels turn from the car's motion, not from its nose, so a car sliding
    // (its tail out after a landing, a knock or a loop's exit) has its wheels along its motion
    // and toward the target, as a driver catches a slide. Turned from the nose alone, the wheels
    // of a car 30° out of line still point the wrong way, and at speed each swing grows.
    const float v = vehicle_ ? vehicle_->speed() / 3.6f : 0.0f;
    if (rb_ && v > kCounterSteerSpeed && len > 1e-6f) {
        const Vec3 motion = transform().InverseTransformDirection(rb_->velocity());
        if (motion.z > 1.0f) {
            const float slip = std::atan2(motion.x, motion.z);
            const float toAim = std::atan2(local.x, local.z);
            currentSteerAngle =
                std::clamp(glm::degrees(slip) + std::sin(toAim - slip) * mSteerAngle, -mSteerAngle, mSteerAngle);
        }
    }
    if (!vehicle_) return;
    const auto& wheels = vehicle_->wheels();
    for (size_t i = 0; i < wheels.size() && i < 2; ++i)
        if (wheels[i]) wheels[i]->steerAngle = currentSteerAngle;
}

void CarMover::AI_MoveForward() {
    inputs->throttle = aiBlocked ? 0.0f : speedReduce;
    // Boxed in behind a car: brake while closing on it, never ram it.
    inputs->brake = aiBlocked && aiClosing_ > 1.0f ? std::min(1.0f, 0.15f * aiClosing_) : 0.0f;
}

void CarMover::AI_Steer() {
    if (Time::time() > ai_SteerT) {
        const Vec2 steer = RaceTuning::Total().aiSteer;
        targetNextPositionX = RandomRange(-offsetX, offsetX);
        ai_SteerT = Time::time() + RandomRange(steer.x, steer.y);
    }
    float lane = targetNextPositionX;
    if (AI_Avoid(lane)) {
        // Keep clear for now; the wandering lane comes back once the way is free.
        targetNextPositionX = lane;
    }
    SteerTargetToLane();
}

bool CarMover::AI_Avoid(float& lane) {
    aiBlocked = false;
    aiClosing_ = 0;
    Game_SceneCtrl* c = Ctrl();
    CarRace* root = carRace.get();
    Transform* projector = root && root->sPath ? root->sPath->CurrentProjector() : nullptr;
    if (!c || !projector || !rb_) return false;
    // Gaps across the road, m: a car's width and a little more beside it; a lane when passing.
    constexpr float kBeside = 3.4f, kPass = 4.6f, kAhead = 30.0f, kBehind = 7.0f;
    // How far ahead (s of closing) a car ahead counts: a lane change takes about this long, and
    // the way to the new lane must not cross a car this one reaches meanwhile.
    constexpr float kReach = 1.6f;
    const Vec3 pos = transform().position();
    const Vec3 right = projector->right(), forward = projector->forward();
    const float mine = glm::dot(pos - projector->position(), right);
    const Vec3 myVelocity = rb_->velocity();
    struct Near {
        float lane, ahead, need, closing, sweep;
        bool reached;  // this car gets to it within kReach
    };
    std::array<Near, 8> near{};
    int count = 0;
    auto consider = [&](CarRace* other) {
        if (!other || other == root || !other->carMover || count >= int(near.size())) return;
        CarMover* m = other->carMover.get();
        if (!m->activate || m->isRestart) return;
        const Vec3 d = m->transform().position() - pos;
        const float ahead = glm::dot(d, forward);
        const float gap = glm::dot(d, right);
        if (std::abs(gap) > kPass + 4.0f) return;
        const Vec3 theirVelocity = m->body() ? m->body()->velocity() : Vec3(0);
        const float closing = glm::dot(myVelocity - theirVelocity, forward);
        // Reached: this car gets to it, or it gets to this car from behind, within kReach.
        const bool reached = std::abs(ahead) < 6.0f || (closing * ahead > 0 && std::abs(ahead) < 6.0f + std::abs(closing) * kReach);
        if ((ahead < -kBehind || ahead > kAhead) && !reached) return;
        // A car that weaves (a person's thumb, a knock) sweeps the lanes it will cross before the
        // two meet: the room it needs grows by its sideways speed over that time.
        const float until = std::abs(closing) > 0.5f && closing * ahead > 0 ? std::min(kReach, ahead / closing) : 0.0f;
        const float sweep = std::min(3.0f, std::abs(glm::dot(theirVelocity, right)) * until);
        near[size_t(count++)] = {mine + gap, ahead, (ahead < 5.0f ? kBeside : kPass) + sweep, closing, sweep, reached};
    };
    consider(c->player.get());
    for (auto& ai : c->ais) consider(ai.get());
    if (count == 0) return false;
    // A lane is clear when no car is there, and no car this one reaches on its way there stands
    // between them.
    auto clear = [&](float x) {
        for (int i = 0; i < count; ++i) {
            const Near& n = near[size_t(i)];
            if (std::abs(x - n.lane) < n.need) return false;
            if (n.reached && n.lane > std::min(x, mine) - n.need && n.lane < std::max(x, mine) + n.need)
                return false;
        }
        return true;
    };
    // A car ahead that this one is not clear of yet, close enough to reach: off the throttle,
    // and the brake while closing on it (the faster it closes, the sooner).
    auto blocking = [&](const Near& n) {
        return n.ahead > 0 && (n.ahead < 14.0f || n.reached) && std::abs(mine - n.lane) < 2.6f + n.sweep;
    };
    // The wandering lane if it is clear, else the clear lane nearest to it beside one of the cars.
    if (clear(lane)) {
        for (int i = 0; i < count; ++i)
            if (blocking(near[size_t(i)])) {
                aiBlocked = true;
                aiClosing_ = std::max(aiClosing_, near[size_t(i)].closing);
            }
        return false;
    }
    float best = 0, bestCost = 1e9f;
    for (int i = 0; i < count; ++i)
        for (float side : {-1.0f, 1.0f}) {
            const float x = near[size_t(i)].lane + side * near[size_t(i)].need;
            if (x < -offsetX || x > offsetX || !clear(x)) continue;
            const float cost = std::abs(x - mine) + 0.25f * std::abs(x - lane);
            if (cost < bestCost) {
                bestCost = cost;
                best = x;
            }
        }
    for (int i = 0; i < count; ++i)
        if (blocking(near[size_t(i)])) {
            aiBlocked = true;
            aiClosing_ = std::max(aiClosing_, near[size_t(i)].closing);
        }
    if (bestCost < 1e9f) lane = best;
    return true;
}

void CarMover::SteerTargetToLane() {
    Transform* target = TargetPoint();
    if (!target) return;
    // Most frames keep the lane: the target point then stays as it is, placed and refreshed, and
    // is not set again (bit for bit the same place, so nothing read from it changes).
    const Vec3 lane{targetNextPositionX, 0, 0};
    const Vec3 now = target->localPosition();
    // The comparison is on bits, so 0.0 and -0.0 count as different and the position is simply set
    // again.
    if (std::memcmp(&lane, &now, sizeof(Vec3)) != 0) target->SetLocalPosition(lane);
}

// Measures how far the car stands to the side of the projector, along the projector's right axis,
// and makes that its lane. With offsetX at 2, a car 2.5 to the right gets lane 2. Without a
// projector the lane is the centre.
void CarMover::SetInitSteer() {
    CarRace* root = carRace.get();
    Transform* projector = root && root->sPath ? root->sPath->CurrentProjector() : nullptr;
    float x = 0;
    if (projector) x = glm::dot(transform().position() - projector->position(), projector->right());
    targetNextPositionX = std::clamp(x, -offsetX, offsetX);
    if (Transform* target = TargetPoint()) target->SetLocalPosition({targetNextPositionX, 0, 0});
}

// ---- nitro ------------------------------------------------------------------------------------

bool CarMover::nitroRunning() const { return nitroRoutine_ && nitroRoutine_.IsRunning(); }

// A second boost restarts the timer instead of adding to it. The old routine has to be stopped
// first, or its ending would switch off the new boost early.
void CarMover::Nitrogen() {
    LG_lEVEL::Report(Level_status::nos);
    isNitrogen = true;
    if (nitroRunning()) StopCoroutine(nitroRoutine_);
    nitroRoutine_ = StartCoroutine(NitrogenRoutine());
}

Routine CarMover::NitrogenRoutine() {
    if (nitrogenFX_) nitrogenFX_->SetActive(true);
    // Set from the default ratio, not from the current one, so restarting a boost cannot double it
    // twice.
    if (vehicle_) vehicle_->finalRatio = 2.0f * default_finalRatio;
    Level* level = CurrentLevel();
    if (level && collider_) level->SetIgnoreLayerCollision(*collider_);
    if (vehicle_) {
        vehicle_->boostSpeed = mNitrogenBoostSpeed;
        // The boost is carried by boostSpeed alone; the plain maxSpeed is passed both here and
        // when the boost ends.
        vehicle_->SetMaxSpeed(maxSpeed);
    }
    co_await Seconds{nitrogenBoostTimer};
    if (vehicle_) {
        vehicle_->finalRatio = default_finalRatio;
        vehicle_->boostSpeed = 0;
        vehicle_->SetMaxSpeed(maxSpeed);
    }
    isNitrogen = false;
    if (Game_SceneCtrl* c = Ctrl()) c->AIResetMaxSpeed();
    if (nitrogenFX_) nitrogenFX_->SetActive(false);
    // Looked up again because the level may have changed while the routine was waiting.
    level = CurrentLevel();
    if (level && collider_) level->RestoreCollision(*collider_);
}

// Ends a boost at once and does no harm when none is running. Unlike the end of NitrogenRoutine it
// does not restore the body's collisions; PlacePlayer does that itself after calling it.
void CarMover::CancelNitro() {
    if (vehicle_) {
        vehicle_->boostSpeed = 0;
        vehicle_->finalRatio = default_finalRatio;
        vehicle_->SetMaxSpeed(maxSpeed);
    }
    if (nitrogenFX_) nitrogenFX_->SetActive(false);
    isNitrogen = false;
    if (Game_SceneCtrl* c = Ctrl()) c->AIResetMaxSpeed();
    if (nitroRunning()) StopCoroutine(nitroRoutine_);
    nitroRoutine_ = {};
}

// ---- crash, stray and rebirth -----------------------------------------------------------------

void CarMover::OnCollisionEnter(const Collision& collision) {
    if (isRestart) return;
    GameObject* other = collision.gameObject();
    if (!isImpact && other && other->CompareTag("Impact")) {
        ShowWindLines(false);
        if (Car_explode_balll) Car_explode_balll->SetActive(true);
        isImpact = true;
        SetGhost(true);  // a wreck is no wall for the field
        if (!isAI) {
            DisableInput();
            if (RacerCamera* cam = RaceCam()) {
                cam->isActive = false;
                cam->Shake();
            }
            RaceSounds::Play("005_crash_death");
            lastPosition = transform().position();
            isDead = true;
        }
        RoutineExtent::AddTimer(*this, 1.5f, [this] {
            if (Car_explode_balll) Car_explode_balll->SetActive(false);
            BeRebornCar();
            isImpact = false;
        });
    }
    if (isAI || isRestart || currentSpeed <= 99 || !vehicle_) return;
    const auto result = vehicle_->Impact(collision, isNitrogen);
    if (result.kind == VehiclePhysics::ImpactKind::Car) {
        if (RacerCamera* cam = RaceCam()) cam->Shake();
        RaceSounds::Play("004_crash_car");
    } else if (result.kind == VehiclePhysics::ImpactKind::Obstacle && result.playObstacleSound) {
        PlayCrashBlock();
    }
}

void CarMover::RestartCheck() {
    if (isRestart) return;
    Transform* target = TargetPoint();
    if (target && math::Distance(transform().position(), target->position()) > beRebornDis) {
        BeRebornCar();
        return;
    }
    if (isImpact) return;
    // Off the road: reborn within a second of leaving it, not after falling for seconds. The
    // player's camera holds on the track meanwhile.
    const float dt = Time::deltaTime();
    const RoadPlace place = WhereOnRoad();
    offRoadFor_ = place == RoadPlace::Off ? offRoadFor_ + dt : 0.0f;
    // Over the edge with most of the car (its outer wheels beyond it) and not coming back: that
    // too ends within the second, from the moment it left the road until it is on it again.
    if (place == RoadPlace::Road) overEdgeFor_ = 0;
    else overEdgeFor_ += dt;
    if (offRoadFor_ > 0 && !isAI)
        if (RacerCamera* cam = RaceCam()) cam->isActive = false;
    // Stalled: the throttle is down and the car does not move (wedged, on its roof, hanging in a
    // loop it came into too slowly).
    // On a loop's wall or roof (not its flat approach).
    const bool looping = vehicle_ && vehicle_->gripGround && transform().up().y < 0.7f;
    const bool throttle = inputs && inputs->throttle > 0.25f;
    const bool stalled = throttle && (currentSpeed < 8 || (looping && currentSpeed < loopStallSpeed));
    stallFor_ = stalled ? stallFor_ + dt : 0.0f;
    const float stallLimit = looping && currentSpeed < loopStallSpeed ? loopStallTime : stallRebirth;
    if (offRoadFor_ > offRoadRebirth || overEdgeFor_ > overEdgeRebirth || stallFor_ > stallLimit) {
        offRoadFor_ = overEdgeFor_ = stallFor_ = 0;
        BeRebornCar();
    }
}

bool CarMover::OffRoad() { return WhereOnRoad() == RoadPlace::Off; }

CarMover::RoadPlace CarMover::WhereOnRoad() {
    CarRace* root = carRace.get();
    SplineComputer* track = root ? root->sComputer.get() : nullptr;
    if (!track) return RoadPlace::Road;
    SplineSample s;
    const Vec3 pos = transform().position();
    track->Project(s, pos, roadHint_, 0.0, 1.0);
    const Vec3 rel = pos - s.position;
    Level* level = CurrentLevel();
    const float half = 0.5f * (level ? level->roadWidth : 16.0f) * std::max(1.0f, s.size);
    const float across = std::abs(glm::dot(rel, s.right));
    const float above = glm::dot(rel, s.up);
    // Beside the road or under it; in a loop also well away from its road (fallen off the top).
    const bool looping = vehicle_ && vehicle_->gripGround;
    if (across > half + 1.5f || above < -1.5f || (looping && above > 4.0f)) return RoadPlace::Off;
    // The car's middle past the edge (more than half of it over the side), or not yet back.
    if (across > half + 0.5f || above < -1.0f) return RoadPlace::OverEdge;
    if (overEdgeFor_ > 0 && (across > half || above < -0.5f)) return RoadPlace::OverEdge;
    return RoadPlace::Road;
}

// Steps back by dj_spawn from the crash point, or from the current progress if the car merely
// strayed. With respawnPercent at 0.02 and a crash at 0.42, the first try is 0.40 and, if that is
// taken, the next is 0.38. Near the start the result can be negative and is passed on as it is.
SplineSample CarMover::ChooseRebirthSample() const {
    CarRace* root = carRace.get();
    if (!root) return SplineSample{};
    SplineComputer* track = root->sComputer.get();
    double q;
    if (isDead && track) {
        q = track->Project(lastPosition) - dj_spawn;
    } else {
        q = Progress() - dj_spawn;
    }
    return root->RebirthSample(q);
}

bool CarMover::FreeRebirthSample(SplineSample& s) {
    // A car standing on the spot, or passing over it, moves it back; the next few spots are tried
    // at once, so a car that left the road is not kept frozen beside it for the next retry.
    for (int i = 0; i < kRebirthSpots; ++i) {
        s = ChooseRebirthSample();
        if (!SpotOccupied(s.position)) return true;
        dj_spawn += RaceTuning::Total().respawnPercent;
    }
    waitingRestart = true;
    return false;
}

// Looks for another car within 2.5 m. The buffer holds two hits, so the car's own body can fill
// one slot and still leave room for another. Hits under this car's own root are skipped; a
// collider with no CarRace above it counts as occupying the spot.
bool CarMover::SpotOccupied(const Vec3& position) {
    hitCols = {nullptr, nullptr};
    const int n = Physics::OverlapSphere(position, 2.5f, std::span<Collider*>(hitCols), kCarMask);
    CarRace* own = carRace.get();
    for (int i = 0; i < n; ++i) {
        Collider* c = hitCols[size_t(i)];
        if (!c) continue;
        CarRace* owner = c->gameObject().GetComponentInParent<CarRace>(true);
        if (owner != own) return true;
    }
    return false;
}

// Passes 25, 50, 75 and 100 through and turns everything else into 25, so a value of 60 is
// reported as 25.
int CarMover::ProgressBucket() const {
    const int p = GameStateData::LevelProgress1;
    return (p > 0 && (p == 25 || p == 50 || p == 75 || p == 100)) ? p : 25;
}

void CarMover::ReportDeath() {
    LG_lEVEL::Report("death_" + std::to_string(ProgressBucket()));
    KVPairItems bag;
    bag.Set("id", GameStateData::level_dz + 1);
    bag.Set("death", 1);
    Player_Data* player = DataMgr::Instance().playerData.get();
    // "time" is added only while the player data exists and isClearance is false; a level without
    // an entry is sent as 0.
    if (player && !player->isClearance) {
        auto it = player->levelPlayNumDic.find(GameStateData::level + 1);
        bag.Set("time", it == player->levelPlayNumDic.end() ? 0 : it->second);
    }
    SdkMgr::Instance()->Report("level", &bag);
}

// The first list entry switches the adverts on and the second is the number of rebirths between
// them: {1, 3} shows one at the third rebirth, the sixth and so on. Blocked attempts do not count,
// because BeRebornCar returns before reaching this.
void CarMover::ReviveAdvert() {
    fuhuoNum += 1;
    const auto& list = M_Operation::Instance().configs.rc_is_adrevive;
    if (list.size() >= 2 && list[0] != 0 && fuhuoNum >= list[1]) {
        fuhuoNum = 0;
        SdkMgr::Instance()->ShowInterstitialAd("revive");
    }
}

void CarMover::BeRebornCar(bool retry) {
    if (isRestart && !retry) return;
    isRestart = true;
    SetGhost(true);  // frozen on the road until placed: the others pass through
    if (rb_) rb_->SetIsKinematic(true);
    if (isAI) {
        if (reviveRoutine_ && reviveRoutine_.IsRunning()) StopCoroutine(reviveRoutine_);
        reviveRoutine_ = StartCoroutine(AI_DelayRevive());
        return;
    }
    SplineSample s;
    if (!FreeRebirthSample(s)) return;
    ReportDeath();
    ReviveAdvert();
    PlacePlayer(s);
}

void CarMover::BeRebornCar_Reset() {
    if (isRestart) return;
    isRestart = true;
    SetGhost(true);
    if (rb_) rb_->SetIsKinematic(true);
    SplineSample s;
    if (!FreeRebirthSample(s)) return;
    LG_lEVEL::Report("refresh_" + std::to_string(ProgressBucket()));
    PlacePlayer(s);
}

Routine CarMover::AI_DelayRevive() {
    co_await Seconds{1.5f};
    if (!carRace) co_return;
    SplineSample s;
    if (!FreeRebirthSample(s)) co_return;
    PlaceOpponent(s);
}

void CarMover::PlaceCommon(const SplineSample& s) {
    // Raised 1 m along the road's own up: on flat road that is the world vertical; inside a loop
    // the world vertical would put the car through the road onto its outer side.
    transform().SetPositionAndRotation(s.position + math::SafeNormalize(s.up), s.rotation());
    targetNextPositionX = 0;
    if (Transform* target = TargetPoint()) target->SetLocalPosition({0, 0, 0});
    inputs->throttle = 0;
    if (vehicle_) vehicle_->gripGround = false;
    if (rb_) {
        rb_->SetVelocity(Vec3(0));
        rb_->SetAngularVelocity(Vec3(0));
    }
    currentSpeed = 0;
    // Projections start afresh: walking on from where the car was can stop at the wrong part of
    // the track where it folds back near itself (a loop's way in and way out).
    roadHint_.Reset();
    railHint_.Reset();
    offRoadFor_ = overEdgeFor_ = stallFor_ = 0;
    waitingRestart = false;
    if (rb_) rb_->SetIsKinematic(false);
    isRestart = false;
    ++rebornCount;
    SetGhost(true);
    // The rebirth flash (drawing only).
    if (GameObject* flash = FindChild(transform(), "rebirthFX"))
        if (auto* ps = flash->GetComponent<ParticleSystem>()) ps->Emit(kRebirthFlash);
}

void CarMover::SetGhost(bool on) {
    ghost_ = on;
    ghostUntil_ = Time::time() + rebirthGhost;
    Game_SceneCtrl* c = Ctrl();
    if (!c || !collider_) return;
    auto pair = [&](CarRace* other) {
        if (!other || other == carRace.get() || !other->carMover) return;
        CarMover* m = other->carMover.get();
        if (Collider* theirs = m->carCollider()) Physics::IgnoreCollision(*collider_, *theirs, on || m->ghost());
    };
    pair(c->player.get());
    for (auto& ai : c->ais) pair(ai.get());
}

void CarMover::GhostCheck() {
    if (!ghost_ || isRestart || isImpact || Time::time() < ghostUntil_) return;
    // Still gathering speed after its rebirth (for a while): a slow car on the racing line, at a
    // loop's way in, is a wall for the field coming up behind at full speed.
    const float top = vehicle_ ? vehicle_->maxSpeed() : 0.0f;
    if (currentSpeed < kGhostSpeedShare * top && Time::time() < ghostUntil_ + kGhostGatherTime) return;
    Game_SceneCtrl* c = Ctrl();
    if (!c) return;
    const Vec3 pos = transform().position();
    const Vec3 v = rb_ ? rb_->velocity() : Vec3(0);
    bool close = false;
    // Close: within 5 m, or closing fast enough to be there within rebirthGhost (a car at full
    // speed coming up behind a reborn one still gathering speed).
    auto near = [&](CarRace* other) {
        if (!other || other == carRace.get() || !other->carMover) return;
        CarMover* m = other->carMover.get();
        const Vec3 d = m->transform().position() - pos;
        const float dist = glm::length(d);
        if (dist < 5.0f) {
            close = true;
            return;
        }
        if (!m->activate || !m->body()) return;
        const float approach = glm::dot(v - m->body()->velocity(), d) / dist;
        if (approach > 0 && dist - 5.0f < approach * rebirthGhost) close = true;
    };
    near(c->player.get());
    for (auto& ai : c->ais) near(ai.get());
    if (!close) SetGhost(false);
}

// Undoes what the crash switched off: wind lines, input and the following camera. Collisions are
// restored explicitly because CancelNitro stops the boost routine before its own restore can run.
void CarMover::PlacePlayer(const SplineSample& s) {
    PlaceCommon(s);
    ShowWindLines(true);
    InputControl::Instance()->SetInputControl(true);
    if (RacerCamera* cam = RaceCam()) cam->isActive = true;
    CancelNitro();
    isDead = false;
    Level* level = CurrentLevel();
    if (level && collider_) level->RestoreCollision(*collider_);
    dj_spawn = RaceTuning::Total().respawnPercent;
}

void CarMover::PlaceOpponent(const SplineSample& s) {
    PlaceCommon(s);
    dj_spawn = RaceTuning::Total().respawnPercent;
}

// ---- triggers and finish ----------------------------------------------------------------------

void CarMover::OnTriggerEnter(Collider& other) {
    if (Stunts* stunt = other.GetComponent<Stunts>()) {
        // The activate test makes an AI car finish once, since OnFinish clears it. An AI car parks
        // itself, while the player's finish ends the race through the scene controller.
        if (stunt->stuntType == StuntType::Finish && activate) {
            if (isAI)
                OnFinish();
            else if (Game_SceneCtrl* c = Ctrl())
                c->GameEnd();
        } else if (stunt->stuntType == StuntType::GripZone && stunt->bol && vehicle_) {
            vehicle_->gripGround = true;
        }
    }
    if (other.gameObject().CompareTag("SavePoint")) lastPosition = other.transform().position();
}

void CarMover::OnTriggerExit(Collider& other) {
    if (Stunts* stunt = other.GetComponent<Stunts>())
        if (stunt->stuntType == StuntType::GripZone && !stunt->bol && vehicle_) vehicle_->gripGround = false;
}

void CarMover::OnFinish() {
    if (vehicle_) {
        vehicle_->SetMaxSpeed(0);
        vehicle_->throttleInput = 0;
        vehicle_->brakeInput = 1;
        vehicle_->SetEnabled(false);
    }
    if (rb_) rb_->SetIsKinematic(true);
    if (disCounter_) {
        // The place it crossed the line in, one behind every car over it already, stays its place.
        // The order by progress of the last frame can be a place off in a photo finish (a faster
        // car level with it, progress read a frame apart); the line decides.
        if (Game_SceneCtrl* c = Ctrl()) disCounter_->rank = c->CrossingPlace();
        disCounter_->finished = true;
        disCounter_->Redraw();
    }
    const int rank = GetRank();
    Level* level = CurrentLevel();
    Transform* slots = level ? level->EndPoint.get() : nullptr;
    if (slots && rank >= 1 && rank <= slots->childCount()) {
        Transform* slot = slots->GetChild(rank - 1);
        const Vec3 p = slot->position();
        DOMove(transform(), Vec3(p.x, transform().position().y, p.z), 1.0f);
        DORotateQuaternion(transform(), slot->rotation(), 0.5f);
    } else {
        Log::Warning("CarMover.OnFinish: no parking slot for rank " + std::to_string(rank));
    }
    ShowWindLines(false);
    activate = false;
    for (auto& src : carSource)
        if (src) src->Stop();
}

// The rank is kept by the distance label; a car without one reports 6.
int CarMover::GetRank() const { return disCounter_ ? disCounter_->rank : 6; }

void CarMover::ShowHideDisCounter(bool show) {
    if (disCounter_) disCounter_->gameObject().SetActive(show);
}

void CarMover::ShowWindLines(bool show) {
    if (windlinesEffect) windlinesEffect->gameObject().SetActive(show);
}

// ---- tuning hooks -----------------------------------------------------------------------------

void CarMover::Test_MaxSpeed(float v) {
    if (vehicle_) vehicle_->SetMaxSpeed(v);
}

// Also stores the value as the default ratio, so it outlasts a boost; called during one, it
// replaces the doubled ratio at once.
void CarMover::Test_Acceleration(float v) {
    default_finalRatio = std::clamp(v, 0.0f, RaceTuning::Total().acceleration_limit);
    if (vehicle_) vehicle_->finalRatio = default_finalRatio;
}

void CarMover::Test_Control(float v) {
    const GameTotal_SO& total = RaceTuning::Total();
    sensitivity = std::clamp(v, 0.0f, total.control_limit) / total.control_sensitivity;
    Log::Debug(Util::StringFormat("Test_Control=sensitivity={0}", sensitivity));
}

}  // namespace nl
