#include "race/RacerCamera.h"

#include <algorithm>
#include <cmath>

#include "frame/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/InterpolatedBody.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "race/RacerCameraBlockers.h"
#include "race/RaceTuning.h"

namespace nl {

namespace {

// Turns `from` toward `to` by at most `maxRadians` (directions, not necessarily unit length).
Vec3 RotateDirTowards(const Vec3& from, const Vec3& to, float maxRadians) {
    const Vec3 a = math::SafeNormalize(from), b = math::SafeNormalize(to);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle <= maxRadians || angle < 1e-6f) return to;
    const Quat q = math::FromToRotation(a, b);
    // Takes the share of the full turn that fits the limit: 90° apart with a limit of 10° gives
    // one ninth of the rotation.
    const Quat part = math::Slerp(math::Identity(), q, maxRadians / angle);
    return part * a * glm::length(to);
}

}  // namespace

void RacerCamera::Awake() {
    _sTracer = GetComponent<SplineTracer>();
    if (_mainCam) {
        postVolume = _mainCam->gameObject().GetComponent<ChromaticAberration>();
        chromaticAberration = postVolume;
        // Draws every layer except layer 5.
        _mainCam->cullingMask = ~(1u << 5);
        if (Transform* blur = _mainCam->transform().Find("Blur")) blur->gameObject().SetActive(false);
    }
}

void RacerCamera::Start() {
    if (_mainCam) _fov = _mainCam->fieldOfView;
}

void RacerCamera::Initialize(CarRace* car) {
    _carRace = car;
    _carMover = car ? car->carMover.get() : nullptr;
    isActive = true;
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    Level* level = ctrl ? ctrl->currentLevel.get() : nullptr;
    track_ = level ? level->sComputer.get() : (car ? car->sComputer.get() : nullptr);
    if (_sTracer) _sTracer->SetSpline(track_.get());
    hint_.Reset();
    if (_sTracer) _sTracer->ResetHint();
    if (_mainCam) _mainCamTrDeFaultPos = _mainCam->transform().localPosition();
    _blockers = level ? level->GetComponent<RacerCameraBlockers>() : nullptr;
    pull_ = 1e9f;
    fovNow_ = -1;
    placed_ = false;
    isShake = false;
    // The followed car never fades (opponents do when they pass the camera).
    if (_carMover)
        if (auto* body = _carMover->GetComponent<InterpolatedBody>()) body->fadeNearCamera = false;
}

// Any index other than 0 selects the race pose. Follow writes the camera's local position while it
// is active, but leaves the local rotation set here alone.
void RacerCamera::ChangeCameraPos(int index, bool animate) {
    Transform* pose = index == 0 ? mainPos.get() : gamePos.get();
    if (!pose || !_mainCam) return;
    Transform& cam = _mainCam->transform();
    if (animate) {
        DOLocalMove(cam, pose->localPosition(), 1.0f);
        DOLocalRotateQuaternion(cam, pose->localRotation(), 1.0f);
    } else {
        cam.SetLocalPositionAndRotation(pose->localPosition(), pose->localRotation());
    }
}

void RacerCamera::GameEnd() {
    if (_sTracer) _sTracer->SetEnabled(false);
    // Follow must stop before the tweens start, or both would write the camera's position.
    isActive = false;
    if (fovRoutine_ && fovRoutine_.IsRunning()) StopCoroutine(fovRoutine_);
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    Level* level = ctrl ? ctrl->currentLevel.get() : nullptr;
    if (!_mainCam || !level || !level->end_Cam) return;
    Transform& cam = _mainCam->transform();
    DOMove(cam, level->end_Cam->position(), 0.5f);
    DORotateQuaternion(cam, level->end_Cam->rotation(), 0.5f);
}

void RacerCamera::Shake() {
    if (isShake || !_mainCam) return;
    isShake = true;
    // The end callback holds the camera by pointer (a callback that small needs no allocation);
    // a camera destroyed before the shake ends takes the callback away first.
    // Mostly up and down, as a landing's jolt: a sideways or fore-and-aft jitter as strong blurs
    // the road without adding to the feel of the hit.
    const float strength = RaceTuning::Total().shakeStrength;
    TweenPtr shake = DOShakePosition(_mainCam->transform(), 0.25f, Vec3(0.35f, 1.0f, 0.25f) * strength, 20, 90, false, true);
    shake->OnComplete([this] { isShake = false; });
    shake_ = shake;
}

void RacerCamera::OnDestroy() {
    // The weak pointer yields null once the tween is gone, so there is nothing to detach then.
    if (TweenPtr shake = shake_.lock()) shake->OnComplete(nullptr);
}

// The old routine is stopped first so that two never write _maxFov together. The target counts
// from the current value: 110 going up aims at 130, reached in about 1.33 s at 15° per second.
void RacerCamera::ChangeState(bool up) {
    if (fovRoutine_ && fovRoutine_.IsRunning()) StopCoroutine(fovRoutine_);
    fovRoutine_ = StartCoroutine(FovRoutine(_maxFov + (up ? 20.0f : -20.0f)));
}

Routine RacerCamera::FovRoutine(float target) {
    for (;;) {
        const float before = _maxFov;
        // The lower bound is the value before the step. A target of 90 from 110 is therefore held
        // at 110, and the routine ends at once.
        _maxFov = std::clamp(math::MoveTowards(_maxFov, target, 15.0f * Time::deltaTime()), before, 130.0f);
        if (_maxFov == target || _maxFov == before) co_return;  // arrived, or it cannot move that way
        co_await NextFrame{};
    }
}

void RacerCamera::SetOffsetOnce() {
    // The tween can outlive the rig, so both callbacks go through a reference that turns null.
    ObjRef<RacerCamera> self(this);
    DOTween::To<Vec3>([self] { return self ? self->_offset : Vec3(0); },
                      [self](const Vec3& v) {
                          if (self) self->_offset = v;
                      },
                      Vec3(0), _timeToReturnOffset);
}

float RacerCamera::ClearOfBlockers(const Vec3& eye, const Vec3& to) const {
    return _blockers ? _blockers->Cast(eye, to, kClearance) : math::Distance(eye, to);
}

void RacerCamera::KeepInSight(const Vec3& carAt, float speed, float dt) {
    if (!_mainCam) return;
    Transform& cam = _mainCam->transform();
    const Vec3 eye = carAt + transform().up() * 1.2f;
    const Vec3 to = cam.position() - eye;
    const float length = glm::length(to);
    if (length < 1e-3f) return;
    const Vec3 dir = to / length;
    // The camera must see the car: when the road (a loop's tube, the road above in a tunnel of
    // track) stands between them, the camera comes in front of it, toward the car.
    float along = length;
    RaycastHit hit;
    if (Physics::Raycast(eye, dir, hit, length + kSightMargin, kSightMask)) along = std::max(0.5f, hit.distance - kSightMargin);
    // The scenery's solid pieces: the camera keeps its room from them now, and comes in smoothly
    // before one comes between it and the car. The rig travels with the car, so where the line
    // from the car to the camera will be in a moment is this line moved ahead along the road.
    if (_blockers) {
        const float clear = ClearOfBlockers(eye, cam.position());
        float soon = clear;
        const Vec3 ahead = transform().forward() * std::max(0.0f, speed);
        for (float t : {0.15f, 0.3f, 0.45f}) soon = std::min(soon, ClearOfBlockers(eye + ahead * t, cam.position() + ahead * t));
        if (pull_ < 1e8f || soon < length) {
            constexpr float kPullIn = 16.0f;  // m/s toward the car
            pull_ = std::min(pull_, length);
            if (soon < pull_) {
                pull_ = std::max(soon, pull_ - kPullIn * dt);
            } else {
                pull_ += (soon - pull_) * math::Clamp01(3.0f * dt);
                if (length - pull_ < 0.05f) pull_ = 1e9f;  // back out where it wants to be
            }
            if (pull_ < 1e8f) along = std::min({along, pull_, clear});
        }
    }
    if (along < length) cam.SetPosition(eye + dir * std::max(0.5f, along));
}

bool RacerCamera::InsideGeometry(const Vec3& carAt) const {
    if (!_mainCam) return false;
    const Vec3 eye = carAt + transform().up() * 1.2f;
    const Vec3 at = _mainCam->transform().position();
    const Vec3 to = at - eye;
    const float length = glm::length(to);
    if (length < 1e-3f) return false;
    RaycastHit hit;
    if (Physics::Raycast(eye, to / length, hit, length, kSightMask)) return true;
    // The line of sight to the car's roof and the camera's near plane (0.3 m).
    return _blockers && (_blockers->Cast(eye, at, 0.0f) < length || _blockers->Touches(at, 0.3f));
}

void RacerCamera::OnEnable() {
    // A non-negative id means the hook is already registered; a second one would run Follow twice
    // per frame.
    if (hook_ >= 0) return;
    ObjRef<RacerCamera> self(this);
    hook_ = Engine::AddHook(EnginePhase::Render, [self] {
        if (RacerCamera* c = self.get()) c->Follow();
    }, 500);
}

void RacerCamera::OnDisable() {
    if (hook_ < 0) return;
    Engine::RemoveHook(hook_);
    hook_ = -1;
}

void RacerCamera::Follow() {
    if (Engine::headless()) return;  // the smoothing only moves what is drawn
    CarMover* car = _carMover.get();
    if (!car || !isActive || !_mainCam) return;
    VehiclePhysics* vehicle = car->vehicle();
    const float s = car->currentSpeed;
    const float m = vehicle ? vehicle->maxSpeed() : 0.0f;
    const float dt = Time::deltaTime();
    Transform& rig = transform();
    Transform& cam = _mainCam->transform();

    if (m > 0) {
        _fov = (_maxFov - _minFov) / m * s;
        // The view follows its goal within a fraction of a second: a landing or a crash that
        // takes the speed at once does not snap it narrower.
        const float goal = _fov + _minFov;
        fovNow_ = fovNow_ < 0 ? goal : fovNow_ + (goal - fovNow_) * math::Clamp01(4.0f * dt);
        _mainCam->fieldOfView = fovNow_;
    }
    if (_sTracer && _sTracer->spline())
        _sTracer->Project(rig.position(), _sSample);
    else if (track_)
        track_->Project(_sSample, rig.position(), hint_, 0.0, 1.0);
    const InterpolatedBody* drawn = car->GetComponent<InterpolatedBody>();
    const Vec3 carAt = drawn && drawn->enabled() ? drawn->drawnPosition() : car->transform().position();
    // A car put elsewhere (a rebirth) takes the rig with it at once, turned with the road there.
    const bool jumped = math::Distance(rig.position(), carAt + _offset) > 20.0f;
    if (jumped) pull_ = 1e9f;  // a pull-in under a roof there means nothing here
    rig.SetPosition(math::Lerp(rig.position(), carAt + _offset, jumped ? 1.0f : math::Clamp01(lerpSpeed * dt)));
    if (track_) {
        if (jumped) track_->Project(_sSample, rig.position(), hint_, 0.0, 1.0);
        // The road's own turn rate: through a loop or a tight bend the view turns with the track
        // (at least as fast as the road does), so the camera never lags into the road behind.
        const float roadTurn = dt > 0 && lastDirection_ != Vec3(0)
                                   ? std::acos(std::clamp(glm::dot(lastDirection_, _sSample.direction), -1.0f, 1.0f)) *
                                         math::kRad2Deg / dt
                                   : 0.0f;
        lastDirection_ = _sSample.direction;
        const bool fast = roadTurn > 0.5f * fordSpeed;
        Vec3 f = math::Lerp(rig.forward(), _sSample.direction, fast ? 1.0f : math::Clamp01(10.0f * dt));
        f = RotateDirTowards(rig.forward(), f, fast ? 3.14159265f : 0.17453292f);
        const Quat goal = math::LookRotation(f, _sSample.up);
        const float rate = std::max(fordSpeed, 1.5f * roadTurn);
        rig.SetRotation(jumped ? goal : math::RotateTowards(rig.rotation(), goal, rate * dt));
    }
    const float r = m > 0 ? math::Clamp01(s / m) : 0.0f;
    const Vec3 P = car->isNitrogen ? gamePos2 : gamePos1;
    targetPosition = _mainCamTrDeFaultPos + (P - _mainCamTrDeFaultPos) * r;
    // Where the camera wants to be, not where a pull-in left it (a tween, the fly-in or a shake,
    // moves it from there).
    Vec3 local = cam.localPosition();
    if (placed_ && local == placedLocal_) local = freeLocal_;
    freeLocal_ = math::Lerp(local, targetPosition, math::Clamp01(5.0f * dt));
    cam.SetLocalPosition(freeLocal_);
    const Rigidbody* body = car->body();
    KeepInSight(carAt, body ? glm::dot(body->velocity(), rig.forward()) : 0.0f, dt);
    placedLocal_ = cam.localPosition();
    placed_ = true;
    if (!GameManager::postProcessing) {
        if (postVolume) postVolume->SetEnabled(false);
        return;
    }
    if (chromaticAberration) chromaticAberration->intensity = 0.15f * r;
}

}  // namespace nl
