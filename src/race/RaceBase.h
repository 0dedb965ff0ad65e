#pragma once
// The base of a hover racer: a body without wheels floating `hover` metres over the road on a
// regulated lift, leaning into the road ahead, falling hard when the road is gone; its progress
// along the waypoint circuit and its speed readouts. The racer on top of it (AICarRace) adds
// thrust, weaving, turbo, the finish and the resets after crashes and falls.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "track/PIDController.h"
#include "track/WaypointProgressTracker.h"

namespace nl {

class DistanceCounter;
class RaceAttribute;

class RaceBase : public Behaviour {
public:
    /// Racing: thrust and weaving act only while true.
    bool inRace = false;
    /// Tuning, rank label, rigid body, circuit tracker (found on the racer's own object).
    ObjRef<RaceAttribute> raceAttribute;
    ObjRef<DistanceCounter> disCounter;
    ObjRef<Rigidbody> rb;
    ObjRef<WaypointProgressTracker> wTracker;
    /// Thrust goal, turbo goal, turbo smoothing, smoothing, current thrust (m/s²).
    float thrust = 0;
    float turboThrust = 0;
    float turboAcceleration = 0.1f;
    float accel = 0.0126f;
    float thrustForce = 0;
    /// The lift regulator.
    PIDController HoverPID;
    /// Last lift output, lift and pull toward the road (m/s²).
    float forcePercent = 0;
    Vec3 force{0};
    Vec3 gravity{0};
    /// Share of the way turned toward the road each physics step.
    float bendFactor = 0.32f;
    /// Target height, ground ray length, forward ray length, m.
    float hover = 0.2f;
    float hoverMax = 1.4f;
    float scanLength = 7;
    /// Lateral goal as a fraction −1..1 of targetOffsetMax.
    float targetOffset = 0;
    /// m.
    float targetOffsetMax = 5;
    /// What counts as road: layers 0 and 6.
    uint32_t roadLayer = 65;
    /// Working values of the hover step.
    float fakeGrav = 0;
    Vec3 projection{0};
    Quat rotateToRoad = math::Identity();
    RaycastHit hit;
    /// Finished, turbo on, fell out, crashed.
    bool isEnd = false;
    bool isTurbo = false;
    bool isOutside = false;
    bool isImpact = false;
    /// Waypoint index at the last fall or crash.
    int accident_progressNum = 0;
    /// Last readouts.
    float mph = 0;
    float kmh = 0;
    float runProgress = 0;

    /// One hover step: lift toward `hover` over the road and a turn toward the road ahead; the
    /// fall when no road lies within hoverMax below.
    void PIDHover();
    /// The fall: a strong pull along world down (stronger nose-up), nose turned along the motion.
    void GravitySim();
    /// Race start.
    virtual void RaceInGo();
    /// Progress as a fraction of the level's track length.
    float GetProgress();
    /// Speed, km/h, mph, m/s.
    float GetKMH();
    float GetMPH();
    float GetMS() const;
    /// The model (the racer's own transform when it has none).
    Transform* GetBody() const;
    /// Metres travelled along the circuit.
    float GetWaypointProgressDistance() const;
    /// The waypoint marker followed (the attribute's, else the tracker's).
    Transform* WayPoint() const;

    // Hooks of the racer.
    virtual void EndToPoint() {}
    virtual void Turbo_On() {}
    virtual void Turbo_Off() {}
    virtual void ImpactReset() {}
    virtual void OutsideReset() {}
    virtual void UpdateCarModel() {}

    void Awake() override;

protected:
    /// Stops the body (velocities zeroed).
    void StopBody();
};

}  // namespace nl
