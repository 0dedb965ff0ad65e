#pragma once
// The driving controller of every car (child 1 of the car root), player's and opponents'. It does
// not simulate the car: VehiclePhysics on the same object turns the input record into motion.
//
// Per frame, in Ingame_Playing while racing:
//   1. straying check (farther than beRebornDis from the steering target → rebirth);
//   2. opponent: throttle = speedReduce, a new random lane every aiSteer seconds;
//      player: airborne check and landing, throttle from the finger (or nitro), lane from the
//      lateral drag × sensitivity, speed event, wind lines, engine volume and smoke;
//   3. wheel angle toward the steering target point, turned from the car's motion (so a sliding
//      car counter-steers); speed and progress copied;
//   4. every 15th frame a rebirth blocked by occupied spots is tried again.
// In a loop (between its grip markers) the car rides a rail each physics step: held to the road
// at its ride height, turned with the road, its speed along the road kept (see LoopRail).
// Crashes into deadly obstacles explode the car and rebirth it a little behind (1.5 s later);
// the player's fast crashes push other cars and props. Nitro doubles the final drive, adds 30 %
// top speed, slows the opponents and lets the car pass through deadly obstacles for 8 s.

#include <array>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleInputs.h"
#include "platform/physics/VehiclePhysics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineSample.h"

namespace nl {

class CarRace;
class DistanceCounter;

class CarMover : public Behaviour {
public:
    // ---- composition --------------------------------------------------------------------------
    /// The car root.
    ObjRef<CarRace> carRace;
    /// The painted body (opponents are recoloured).
    ObjRef<Transform> carBody;
    /// Engine sources: 0 the player's engine, 1 an opponent's.
    std::array<ObjRef<AudioSource>, 2> carSource;
    /// Wind lines shown at speed.
    ObjRef<ParticleSystem> windlinesEffect;
    /// The explosion effect ("Car_explode_ball").
    ObjRef<GameObject> Car_explode_balll;

    // ---- driving ------------------------------------------------------------------------------
    /// Racing: the per-frame logic runs only while true.
    bool activate = false;
    /// AI mode.
    bool isAI = false;
    /// Wheel angle at full lateral deflection, degrees.
    float mSteerAngle = 40;
    /// Above this speed the wheels are turned from the car's motion (counter-steer), m/s.
    static constexpr float kCounterSteerSpeed = 5.0f;
    /// Half-width of the lateral band of the target point, m.
    float offsetX = 6;
    /// Nitro running.
    bool isNitrogen = false;
    /// Nitro duration, s.
    float nitrogenBoostTimer = 8;
    /// Extra top speed during nitro, km/h (the player's: 30 % of maxSpeed).
    float mNitrogenBoostSpeed = 350;
    /// Top speed handed to the vehicle, km/h.
    float maxSpeed = 0;
    float defalutMaxSpeed = 0;
    /// The record the vehicle reads.
    std::shared_ptr<VehicleInputs> inputs;
    /// Vehicle speed, km/h, copied every frame.
    float currentSpeed = 0;
    /// Last wheel angle, degrees.
    float currentSteerAngle = 0;
    /// The player's throttle and release ramps, 0..1.
    float throttleInput = 0;
    float brakeInput = 0;
    /// Lateral gain of the player: metres per screen width of drag.
    float sensitivity = 1;
    /// Normal final-drive ratio.
    float default_finalRatio = 3;
    /// Particle budget factor by memory tier.
    float windQualityNum = 1;
    /// 1 while the player's car is airborne after a jump.
    int inAir = 0;
    /// Lateral offset asked of the target point, m.
    float targetNextPositionX = 0;
    /// Opponent throttle: 0.3 while the player's nitro runs.
    float speedReduce = 1;
    /// Time (s) the opponent draws its next lane.
    float ai_SteerT = 0;

    // ---- crash and rebirth --------------------------------------------------------------------
    /// Where the player's car died or last passed a save point.
    Vec3 lastPosition{0};
    /// A deadly crash is being handled (1.5 s).
    bool isImpact = false;
    /// The player's car died; the next rebirth starts from lastPosition.
    bool isDead = false;
    /// A rebirth is in progress (the car is frozen).
    bool isRestart = false;
    /// The last rebirth attempt found its spot occupied.
    bool waitingRestart = false;
    /// Distance to the steering target beyond which the car is reborn, m.
    float beRebornDis = 30;
    /// A car off the road (beside it, under it, or fallen off a loop) this long is reborn, s; one
    /// hanging over the road's edge (its middle past it) this long, s, unless back on the road.
    float offRoadRebirth = 0.35f;
    float overEdgeRebirth = 0.8f;
    /// A car that, throttle down, makes no headway this long is reborn (wedged, on its roof), s;
    /// in a loop (grip ground) a car slower than loopStallSpeed is reborn after loopStallTime.
    float stallRebirth = 2.0f;
    float loopStallSpeed = 25;
    float loopStallTime = 0.75f;
    /// A crashed or frozen car passes through the other cars, and a reborn one this long after
    /// (and until none is close), s: a car at rest on the road is no wall for the field.
    float rebirthGhost = 1.5f;
    /// ...and while slower than this share of its top speed, for at most kGhostGatherTime more.
    static constexpr float kGhostSpeedShare = 0.6f;
    static constexpr float kGhostGatherTime = 4.0f;
    /// Height of the car's object above the road when it stands on its wheels, m.
    float rideHeight = 0.6f;
    /// How far back the rebirth point lies, track fraction.
    float dj_spawn = 0.003f;
    /// Spots tried behind an occupied one at each attempt, and the frames between attempts.
    static constexpr int kRebirthSpots = 4;
    static constexpr int kRebirthRetryFrames = 15;
    /// Result buffer of the occupancy test.
    std::array<Collider*, 2> hitCols{nullptr, nullptr};
    /// Player deaths since the last revive advert.
    int fuhuoNum = 0;
    /// Rebirths so far (crash, stray, reset or retry that placed the car).
    int rebornCount = 0;
    /// The last airborne ray's hit.
    RaycastHit airHit;

    // ---- operations ---------------------------------------------------------------------------
    /// Placement: vehicle initialised with id 0 and tuned from the game settings.
    void InitVehicle();
    /// Race start.
    void ActivateRace();
    /// The player's nitro (opponents already slowed by the controller).
    void Nitrogen();
    /// Parks the car in the slot of its rank under "EndPos".
    void OnFinish();
    /// The label's rank, or 6 without a label.
    int GetRank() const;
    /// Label on or off (when present).
    void ShowHideDisCounter(bool show);
    /// Rebirth after a crash, a stray or a retry (refused while frozen unless `retry`).
    void BeRebornCar(bool retry = false);
    /// Rebirth asked for by the HUD (refused while frozen).
    void BeRebornCar_Reset();
    /// Straying check: too far from the target point, off the road, or stalled.
    void RestartCheck();
    /// Off the road this frame: beside it, under it, or well off a loop's road.
    bool OffRoad();
    /// Where the car is: on the road, over its edge (its middle past the edge or a little under
    /// it, until back on the road), or off it.
    enum class RoadPlace { Road, OverEdge, Off };
    RoadPlace WhereOnRoad();
    /// Passing through the other cars after a rebirth.
    bool ghost() const { return ghost_; }
    /// Opponent: lane from the car's current offset, clamped to the band.
    void SetInitSteer();
    /// Opponent: a new random lane when its time has come; target point to the lane. A car in
    /// its way or beside it overrides the lane (AI_Avoid).
    void AI_Steer();
    /// Opponent: the lane that keeps clear of the other cars, or none. An opponent closing on a
    /// car ahead passes it on the side with room, one running beside a car keeps a lane's gap,
    /// and one not yet clear of the car just ahead lifts off and brakes while closing (`aiBlocked`).
    bool AI_Avoid(float& lane);
    /// Opponent: no way past the car ahead this frame (throttle lifted).
    bool aiBlocked = false;
    /// Opponent throttle = speedReduce.
    void AI_MoveForward();
    /// Opponent body colour from raceColors.
    void AI_RandomColor();
    void OnReduceSpeed() { speedReduce = 0.3f; }
    void OnReduceSpeedRestore() { speedReduce = 1; }
    /// Tuning hooks.
    void Test_MaxSpeed(float v);
    void Test_Acceleration(float v);
    void Test_Control(float v);

    VehiclePhysics* vehicle() const { return vehicle_.get(); }
    Rigidbody* body() const { return rb_.get(); }
    Collider* carCollider() const { return collider_.get(); }
    DistanceCounter* disCounter() const { return disCounter_.get(); }
    GameObject* nitrogenFX() const { return nitrogenFX_.get(); }
    /// The nitro routine is running.
    bool nitroRunning() const;

    void Awake() override;
    void Update() override;
    /// In a loop (grip ground, close to the road): the loop rail, before the physics step.
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Player_MoveForward();
    void Player_Steer();
    /// Target point to the lane targetNextPositionX (local x under the track projector).
    void SteerTargetToLane();
    void AirCheck();
    void Effects();
    void HandleSteering();
    SplineSample ChooseRebirthSample() const;
    /// The rebirth sample, or the first free one of the next spots behind it (false: all taken,
    /// waitingRestart set, tried again every kRebirthRetryFrames).
    bool FreeRebirthSample(SplineSample& s);
    bool SpotOccupied(const Vec3& position);
    int ProgressBucket() const;
    void ReportDeath();
    void ReviveAdvert();
    void PlacePlayer(const SplineSample& s);
    void PlaceOpponent(const SplineSample& s);
    void PlaceCommon(const SplineSample& s);
    void CancelNitro();
    void ShowWindLines(bool show);
    void PlayCrashBlock();
    Routine NitrogenRoutine();
    Routine AI_DelayRevive();
    Transform* TargetPoint() const;
    double Progress() const;

    ObjRef<VehiclePhysics> vehicle_;
    ObjRef<Rigidbody> rb_;
    ObjRef<Collider> collider_;
    ObjRef<DistanceCounter> disCounter_;
    ObjRef<GameObject> trail_, trail_1_, nitrogenFX_, smoke_;
    SplineComputer::Hint roadHint_;
    SplineComputer::Hint railHint_;
    float aiClosing_ = 0;
    bool ghost_ = false;
    float ghostUntil_ = 0;
    /// Contacts with the other cars off (on) or back on (off, where neither car is a ghost).
    void SetGhost(bool on);
    /// Ends the ghost time once it is over and no car is close.
    void GhostCheck();  // m/s an opponent closes on the car it is boxed in behind
    float offRoadFor_ = 0;  // s off the road so far
    float overEdgeFor_ = 0; // s over the edge or off the road so far
    float stallFor_ = 0;    // s stalled so far
    RoutineHandle nitroRoutine_{};
    RoutineHandle reviveRoutine_{};
};

}  // namespace nl
