#pragma once
// The race camera rig. The rig chases the player's car and turns with the track (direction and
// banking read from the spline at the rig's position), so the view leans with the road. The
// camera, a child of the rig, slides from its default pose toward the racing pose (gamePos1, or
// gamePos2 during nitro) with speed, and its field of view widens from _minFov to _maxFov at the
// car's top speed; on "high" devices a colour fringe grows with speed. Landings and crashes shake it.
//
// Per frame (after every other per-frame update and the physics steps: a render-phase hook before
// drawing, while a car is bound and isActive), with s the car's speed and m its vehicle's top
// speed: fov; project the rig on the track; move to the car where it is drawn (between physics
// steps); turn toward the track direction (≤ 10° per frame, ≤ fordSpeed °/s); camera toward its
// speed-dependent goal; the camera brought in front of the road when the road hides the car, and
// pulled in toward the car before a solid piece of the scenery (a tunnel's vault, a gallery's
// roof, a wall or a pillar: RacerCameraBlockers) would come between them or touch it; fringe.
// The rig's turn keeps up with the road's own turn rate (loops, tight bends), and a car put
// elsewhere (a rebirth) takes the rig with it at once. The field of view follows its speed goal
// smoothly, so a hard landing or a crash does not snap the picture narrower.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaticAberration.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineTracer.h"
#include "platform/spline/SplineSample.h"
#include "platform/tween/Tween.h"

namespace nl {

class CarMover;
class CarRace;
class RacerCameraBlockers;

class RacerCamera : public Behaviour {
public:
    /// The rig follows the car only while true.
    bool isActive = false;
    /// The camera, a child of the rig (scene).
    ObjRef<Camera> _mainCam;
    /// Local poses of the camera before the race (menu) and during it (scene).
    ObjRef<Transform> mainPos, gamePos;
    /// Rig position smoothing rate, 1/s.
    float lerpSpeed = 500;
    /// Maximum rig turn rate, degrees per second.
    float fordSpeed = 50;
    /// The followed car.
    ObjRef<CarRace> _carRace;
    ObjRef<CarMover> _carMover;
    /// Tracer on the rig, bound to the track (disabled at the end).
    ObjRef<SplineTracer> _sTracer;
    /// Track sample at the rig's position.
    SplineSample _sSample;
    /// Field of view range, degrees.
    float _maxFov = 110;
    float _minFov = 70;
    /// Extra offset of the rig from the car, m.
    Vec3 _offset{0};
    /// Duration of the offset reset tween, s.
    float _timeToReturnOffset = 1.5f;
    /// The speed-dependent part of the field of view, degrees.
    float _fov = 0;
    /// The camera's local position when the car was bound.
    Vec3 _mainCamTrDeFaultPos{0};
    /// Racing position of the camera inside the rig, and the one during nitro.
    Vec3 gamePos1{0, 3.68f, -7.33f};
    Vec3 gamePos2{0, 3.05f, -8.2f};
    /// Post-processing switch on the camera object, and its colour fringe.
    ObjRef<ChromaticAberration> postVolume;
    ObjRef<ChromaticAberration> chromaticAberration;
    /// The camera's current local goal.
    Vec3 targetPosition{0};
    /// A shake is running.
    bool isShake = false;

    /// Binds the car and the track; remembers the camera's default local position.
    void Initialize(CarRace* car);
    /// 0: menu pose, 1: race pose; animated in 1 s or set at once.
    void ChangeCameraPos(int index, bool animate);
    /// Stops following and flies to the level's end view in 0.5 s.
    void GameEnd();
    /// A short shake (ignored while one runs).
    void Shake();
    /// Field-of-view routine toward _maxFov ± 20 (it can only grow).
    void ChangeState(bool up);
    /// Tweens _offset back to zero.
    void SetOffsetOnce();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// The per-frame follow (the hook calls it each frame).
    void Follow();
    /// True when the road or a solid piece of the scenery stands between the car at `carAt` and
    /// the camera (the car is hidden), or the camera is inside or touching such a piece.
    bool InsideGeometry(const Vec3& carAt) const;
    /// What the line of sight is tested against: the road (layer 6).
    static constexpr uint32_t kSightMask = 1u << 6;
    /// How far in front of the road the camera stops, m.
    static constexpr float kSightMargin = 0.6f;
    /// Room the camera keeps from the scenery's solid pieces (its near plane's corners at the
    /// widest field of view stay outside them), m.
    static constexpr float kClearance = 0.6f;
    /// The level's solid scenery pieces (none: nothing but the road can hide the car).
    ObjRef<RacerCameraBlockers> _blockers;

private:
    /// Brings the camera in front of the road when the road hides the car, and pulls it in toward
    /// the car ahead of the scenery's solid pieces.
    void KeepInSight(const Vec3& carAt, float speed, float dt);
    /// How far from `eye` toward `to` the camera may stand clear of the scenery's pieces, m.
    float ClearOfBlockers(const Vec3& eye, const Vec3& to) const;
    int hook_ = -1;
    float pull_ = 1e9f;          // how far from the car's eye the camera may stand now, m (1e9: free)
    float fovNow_ = -1;          // the field of view shown, degrees (-1: not yet set)
    Vec3 freeLocal_{0};          // the camera's local position before any pull-in
    Vec3 placedLocal_{0};        // the local position the camera was left at
    bool placed_ = false;
    Vec3 lastDirection_{0};  // the road's direction at the rig last frame
    Routine FovRoutine(float target);
    ObjRef<SplineComputer> track_;
    SplineComputer::Hint hint_;
    RoutineHandle fovRoutine_{};
    std::weak_ptr<Tween> shake_;  // the running shake, whose end clears isShake
};

}  // namespace nl
