/*
 * Drives a computer racer by forces. In each physics step PIDHover runs first; then, while inRace
 * is set, the racer is pushed sideways towards a lateral goal and forward along the current
 * waypoint marker, and is tested for having dropped off the route. Update shifts that goal over
 * time. A fall, a crash or the finish clears inRace both here and in the waypoint tracker; the
 * resets set both again through RaceAgain, while nothing here clears isEnd.
 */
#include "race/AICarRace.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/tween/TransformTweens.h"
#include "race/DistanceCounter.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "race/RaceAttribute.h"
#include "race/RaceTuning.h"
#include "race/Stunts.h"
#include "services/RoutineExtent.h"
#include "services/Util.h"

namespace nl {

// Rises linearly from 0.2 at speed 1 to 0.4 at speed 1.5 and is held there outside that range:
// 1.25 gives 0.2 + 0.2 * 0.5 = 0.3.
float AICarRace::BendFactorFor(float raceSpeed) {
    return 0.2f + 0.2f * std::clamp((raceSpeed - 1.0f) * 2.0f, 0.0f, 1.0f);
}

float AICarRace::WeaveDirection(float lateral, float goal) {
    if (std::abs(lateral - goal) < 0.5f) return 0.0f;
    return goal - lateral >= 0 ? 1.0f : -1.0f;
}

// Near the start there are no 10 waypoints to go back, so it goes back 5, and never below 0: 12
// gives 2, 7 gives 2, 3 gives 0. Going on is not limited here, so the result may lie past the last
// waypoint.
int AICarRace::FallResetWaypoint(int accident, int sign) {
    if (sign > 0) return accident + 5;
    const int back = accident - 10;
    return back < 0 ? std::max(accident, 5) - 5 : back;
}

int AICarRace::CrashResetWaypoint(int accident, int sign) {
    if (sign > 0) return accident + 5;
    const int back = accident - 10;
    return back < 0 ? std::max(accident - 5, 0) : back;
}

void AICarRace::ShowPart(GameObject* part, bool show) {
    if (part) part->SetActive(show);
}

// ---- start and race start ---------------------------------------------------------------------

void AICarRace::Start() {
    RaceAttribute* ra = raceAttribute.get();
    if (ra) {
        ra->normalThrust = float(Util::RandomRange(1000, 1500));
        thrust = ra->normalThrust;
        // Derived from the thrust just drawn, so the turbo gain is the same 30% for every racer:
        // 1200 becomes 1560.
        turboThrust = 1.3f * ra->normalThrust;
        ra->acceleration = 0.015f;
    }
    accel = 0.015f;
    hoverMax = 1.4f * hover;
    HoverPID = PIDController{};
    bendFactor = BendFactorFor(ra ? ra->raceSpeed : 1.0f);
    if (ra && ra->scanner) {
        const float pitch = ra->scanner->localEulerAngles().x;
        // The ray slants, so it must be longer than the height it covers. With hoverMax 2.8 and a
        // pitch of 30 degrees, c is 0.5, the slanted length 5.6, rounded up to 6, and 2 of reserve
        // make 8.
        const float c = std::cos((90.0f - pitch) * math::kDeg2Rad);
        // A scanner looking straight ahead never meets the road: keep the default length then.
        if (c > 1e-3f) scanLength = std::ceil(hoverMax / c) + 2.0f;
    }
    if (wTracker) {
        wTracker->StartTrack();
        if (ra && !ra->wayPoint) ra->wayPoint = wTracker->GetPoint();
    }
    if (ra) ShowPart(ra->rankInfo.get(), false);
}

void AICarRace::RaceInGo() {
    RaceBase::RaceInGo();
    RaceAttribute* ra = raceAttribute.get();
    if (ra) ShowPart(ra->rankInfo.get(), true);
    randOffestTimeMax = Time::time() + float(Util::RandomRange(4, 6));
    targetOffset = 0;
    Transform* marker = WayPoint();
    // Starts the weave goal where the racer already stands, so it isn't shoved sideways at the
    // start: 3 m off with a maximum of 6 gives 0.5, a goal of 3 m. Further out than the maximum it
    // is clamped and the racer is drawn in. The zero test guards the division.
    if (marker && targetOffsetMax != 0) {
        const float lateral = glm::dot(marker->right(), GetBody()->position() - marker->position());
        targetOffset = std::clamp(lateral / targetOffsetMax, -1.0f, 1.0f);
    }
}

// ---- per frame: weaving -----------------------------------------------------------------------

void AICarRace::Update() {
    UpdateCarModel();
    if (isEnd || !inRace) return;
    const float now = Time::time();
    if (now > randOffestTimeMax) {
        // Counts down only inside a sine stretch. When it runs out, the goal keeps its last sine
        // value until the next stretch begins.
        randOffestTime -= Time::deltaTime();
        targetOffset = std::sin(now * RaceTuning::Total().raceConfig.offsetRatio);
        if (randOffestTime <= 0) {
            randOffestTime = 0.5f;
            randOffestTimeMax = now + float(Util::RandomRange(4, 6));
        }
    }
}

// ---- physics step -----------------------------------------------------------------------------

void AICarRace::FixedUpdate() {
    if (isEnd) return;
    // Runs before the inRace test, so the racer also hovers while it waits for the start or for a
    // reset to finish.
    PIDHover();
    if (!inRace || !rb) return;
    RaceAttribute* ra = raceAttribute.get();
    Transform* marker = WayPoint();
    if (!ra || !marker) return;
    const float lateral = glm::dot(marker->right(), GetBody()->position() - marker->position());
    const float dir = WeaveDirection(lateral, targetOffset * targetOffsetMax);
    if (dir != 0) rb->AddForce(marker->right() * (ra->offsetForce * ra->raceSpeed * dir), ForceMode::Acceleration);
    // Closes a fixed share of the gap per physics step, not per second: with thrust 1200 and accel
    // 0.015 it goes 0, 18, 35.7 and so on. Resets put thrustForce back to 0, so the racer gathers
    // speed again.
    thrustForce = math::Lerp(thrustForce, thrust, math::Clamp01(accel));
    rb->AddForce(marker->forward() * (thrustForce * ra->raceSpeed), ForceMode::Acceleration);
    if (disCounter) disCounter->distance = GetWaypointProgressDistance();
    OutBoundsJudgment();
}

void AICarRace::OutBoundsJudgment() {
    if (isImpact || isOutside) return;
    Transform* marker = WayPoint();
    if (!marker) return;
    // Measured along the marker's up axis, so a banked road tilts the test with it. Level marker
    // at height 10, racer at 6.5: 3.5, which is over the limit of 3.
    outSideNum = glm::dot(marker->up(), marker->position() - GetBody()->position());
    if (outSideNum <= 3) return;
    isOutside = true;
    // Kept now because the reset target is counted from the waypoint where the accident happened.
    accident_progressNum = wTracker ? wTracker->progressNum : 0;
    inRace = false;
    if (wTracker) wTracker->inRace = false;
    if (RaceAttribute* ra = raceAttribute.get()) ShowPart(ra->explosion.get(), true);
    OutsideReset();
}

// ---- resets -----------------------------------------------------------------------------------

void AICarRace::RaceAgain() {
    if (wTracker) wTracker->inRace = true;
    inRace = true;
}

void AICarRace::OutsideReset() {
    thrustForce = 0;
    targetOffset = float(Util::RandomRange(-1, 1));
    StopBody();
    RaceAttribute* ra = raceAttribute.get();
    if (ra) ShowPart(ra->explosion.get(), false);
    outside_sign = -outside_sign;
    if (wTracker) wTracker->RevertTrack(FallResetWaypoint(accident_progressNum, outside_sign));
    if (Transform* marker = WayPoint()) {
        if (rb) {
            rb->MovePosition(marker->position());
            rb->MoveRotation(marker->rotation());
        } else {
            transform().SetPositionAndRotation(marker->position(), marker->rotation());
        }
    }
    ++fallResets;
    // The racer is moved at once but gets its thrust back a second later. isOutside stays set
    // until then, which keeps OutBoundsJudgment from starting a second reset.
    RoutineExtent::AddTimer(*this, 1.0f, [this] {
        RaceAgain();
        isOutside = false;
    });
}

void AICarRace::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    // A further hit during the 3 s wait is ignored, so one crash starts one timer.
    if (isImpact || !other || !other->CompareTag("Impact")) return;
    accident_progressNum = wTracker ? wTracker->progressNum : 0;
    isImpact = true;
    inRace = false;
    if (wTracker) wTracker->inRace = false;
    if (RaceAttribute* ra = raceAttribute.get()) ShowPart(ra->explosion.get(), true);
    RoutineExtent::AddTimer(*this, 3.0f, [this] { ImpactReset(); });
}

void AICarRace::ImpactReset() {
    targetOffset = 0;
    thrustForce = 0;
    StopBody();
    isImpact = false;
    RaceAttribute* ra = raceAttribute.get();
    if (ra) ShowPart(ra->explosion.get(), false);
    const int sign = Util::ClampSign();
    if (wTracker) wTracker->RevertTrack(CrashResetWaypoint(accident_progressNum, sign));
    if (Transform* marker = WayPoint()) {
        if (rb)
            rb->MovePosition(marker->position());
        else
            transform().SetPosition(marker->position());
    }
    ++crashResets;
    RaceAgain();
}

// ---- finish -----------------------------------------------------------------------------------

void AICarRace::OnTriggerEnter(Collider& other) {
    Stunts* stunt = other.GetComponent<Stunts>();
    // The isEnd test makes the finish count once, even if the racer touches the trigger again.
    if (!stunt || stunt->stuntType != StuntType::Finish || !other.gameObject().CompareTag("Stunt") || isEnd) return;
    inRace = false;
    EndToPoint();
}

void AICarRace::EndToPoint() {
    if (wTracker) wTracker->inRace = false;
    isEnd = true;
    // Parked: the body stops and no longer feels the physics step.
    StopBody();
    // Kinematic, so that gravity and forces don't fight the two tweens that move the transform
    // below.
    if (rb) rb->SetIsKinematic(true);
    const int rank = disCounter ? disCounter->rank : 0;
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    Level* level = ctrl ? ctrl->currentLevel.get() : nullptr;
    Transform* slots = level ? level->EndPoint.get() : nullptr;
    // Ranks count from 1 and children from 0. A missing counter gives rank 0 and ends here too,
    // with the racer left parked where it stopped.
    if (!slots || rank < 1 || rank > slots->childCount()) {
        Log::Warning("AICarRace.EndToPoint: no parking slot for rank " + std::to_string(rank));
        return;
    }
    Transform* slot = slots->GetChild(rank - 1);
    const Vec3 p = slot->position();
    // Keeps the racer's own height and takes only x and z from the slot.
    DOMove(transform(), Vec3(p.x, transform().position().y, p.z), 1.0f);
    DORotateQuaternion(transform(), slot->rotation(), 0.5f);
}

// ---- turbo ------------------------------------------------------------------------------------

void AICarRace::Turbo_On() {
    if (isTurbo) return;
    isTurbo = true;
    thrust = turboThrust;
    accel = turboAcceleration;
    // A timer left from an earlier turbo would otherwise end this one too soon.
    if (turboOff_ && turboOff_.IsRunning()) StopCoroutine(turboOff_);
    RaceAttribute* ra = raceAttribute.get();
    turboOff_ = RoutineExtent::AddTimer(*this, ra ? ra->turboTime : 5.0f, [this] { Turbo_Off(); });
    if (ra) ShowPart(ra->nitrogen.get(), true);
}

void AICarRace::Turbo_Off() {
    RaceAttribute* ra = raceAttribute.get();
    thrust = ra ? ra->normalThrust : thrust;
    accel = ra ? ra->acceleration : accel;
    if (ra) ShowPart(ra->nitrogen.get(), false);
    isTurbo = false;
}

}  // namespace nl
