/*
 * Builds and drives the rig that tells a car how far along the track it is and which lane to aim
 * for. CreateRig or Awake supplies the references, and Initialize then binds the spline that
 * progress is measured on. Lateral control has two modes that share
 * `_isMovingToNewTargetPosition`: direct input through ChangeHorizontalOffset, and a smooth move
 * that SetNewTargetOffset starts and LateUpdate advances until arrival.
 */
#include "track/S_Path.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nl {

S_Path* S_Path::CreateRig(Transform& carRoot, float projectorAhead) {
    GameObject* rig = GameObject::Create("S_Path", &carRoot);
    rig->transform().SetSiblingIndex(0);
    auto* projector = rig->AddComponent<SplineProjector>();
    projector->offsetAhead = projectorAhead;
    GameObject* point = GameObject::Create("TargetPoint", &rig->transform());
    point->AddComponent<TargetPointMover>();
    GameObject* second = GameObject::Create("ProjectorTarget", &rig->transform());
    auto* targetProjector = second->AddComponent<SplineProjector>();
    // GetProjectorTargetSample wants only the sample from this projector, so it is not asked to
    // apply a pose to its object.
    targetProjector->applyPosition = false;
    targetProjector->applyRotation = false;
    auto* path = rig->AddComponent<S_Path>();
    path->sProjector = projector;
    path->sProjectorTarget = targetProjector;
    path->_targetPointMover = point->GetComponent<TargetPointMover>();
    return path;
}

void S_Path::Awake() {
    // A rig put together in content may leave the references to be found.
    if (!sProjector) sProjector = GetComponent<SplineProjector>();
    if (!_targetPointMover) _targetPointMover = GetComponentInChildren<TargetPointMover>(true);
    if (!sProjectorTarget) {
        // The search also meets the track projector on this same object, so that one is passed
        // over.
        for (SplineProjector* p : GetComponentsInChildren<SplineProjector>(true))
            if (p != sProjector.get()) {
                sProjectorTarget = p;
                break;
            }
    }
}

void S_Path::Initialize(Transform* car, SplineComputer* track) {
    // A null `track` keeps the spline already assigned to the component.
    if (track) sComputer = track;
    SplineComputer* spline = sComputer.get();
    if (!spline) Log::Warning("S_Path.Initialize: no track spline to follow");
    if (SplineProjector* p = sProjector.get()) {
        p->SetSpline(spline);
        p->projectTarget = car;
        // Spline and target have to be set first; projecting at once gives a progress value
        // without waiting for a later update.
        p->CalculateProjection();
    }
    // Gets no target to follow, as it is projected by hand in GetProjectorTargetSample.
    if (SplineProjector* p = sProjectorTarget.get()) p->SetSpline(spline);
}

double S_Path::GetCurrentProgress_D() const {
    SplineProjector* p = sProjector.get();
    return p ? p->GetPercent() : 0.0;
}

Transform* S_Path::TargetPoint() const {
    TargetPointMover* m = _targetPointMover.get();
    return m ? &m->transform() : nullptr;
}

Transform* S_Path::CurrentProjector() const {
    SplineProjector* p = sProjector.get();
    return p ? &p->transform() : nullptr;
}

const SplineSample& S_Path::GetProjectorTargetSample() {
    SplineProjector* p = sProjectorTarget.get();
    Transform* point = TargetPoint();
    if (p && point) {
        // Opens the clip range to the whole spline so that the projection is not confined to a
        // part of it.
        p->clipFrom = 0.0;
        p->clipTo = 1.0;
        p->Project(point->position(), _sSample);
    }
    // Refers to the member buffer, so the next call overwrites it; with a projector or target
    // point missing, it still holds the earlier sample.
    return _sSample;
}

void S_Path::MovePath(float criticalOffset, float offsetSpeed, float input) {
    if (TargetPointMover* m = _targetPointMover.get()) m->Move(criticalOffset, offsetSpeed, input);
}

void S_Path::ChangeHorizontalOffset(float criticalOffset, float offsetSpeed, float input) {
    // Stored even while a smooth move runs, so the new speed applies to the rest of that move.
    _offsetSpeed = offsetSpeed;
    if (!_isMovingToNewTargetPosition) MovePath(criticalOffset, offsetSpeed, input);
}

void S_Path::SetNewTargetOffset(float offsetSpeed, float targetOffset) {
    // A request made during a move is dropped, not queued; the first goal stands until it is
    // reached.
    if (_isMovingToNewTargetPosition) return;
    _isMovingToNewTargetPosition = true;
    _offsetSpeed = offsetSpeed;
    _newTargetOffset = targetOffset;
}

void S_Path::MovePathToNewTargetOffset(float offsetSpeed, float targetOffset) {
    if (TargetPointMover* m = _targetPointMover.get()) m->MoveToNewTargetPosition(offsetSpeed, targetOffset);
}

bool S_Path::IsPointAchiveToTargetOffset() const {
    TargetPointMover* m = _targetPointMover.get();
    return m && m->IsPointAchiveToTargetOffset();
}

void S_Path::LateUpdate() {
    if (!_isMovingToNewTargetPosition) return;
    MovePathToNewTargetOffset(_offsetSpeed, _newTargetOffset);
    // Tested after the step, so the flag clears in the same frame in which the point arrives.
    if (IsPointAchiveToTargetOffset()) _isMovingToNewTargetPosition = false;
}

}  // namespace nl
