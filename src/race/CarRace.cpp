#include "race/CarRace.h"

#include <algorithm>

#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehiclePhysics.h"
#include "platform/render/InterpolatedBody.h"
#include "race/CarMover.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "race/RaceTuning.h"

namespace nl {

void CarRace::Awake() { Resolve(); }

void CarRace::Resolve() {
    Transform& t = transform();
    if (!sPath && t.childCount() > 0) sPath = t.GetChild(0)->gameObject().GetComponent<S_Path>();
    if (!carMover && t.childCount() > 1) carMover = t.GetChild(1)->gameObject().GetComponent<CarMover>();
}

void CarRace::Initialize(const Vec3& position) {
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    Level* level = ctrl ? ctrl->currentLevel.get() : nullptr;
    if (level) sComputer = level->sComputer;
    CarMover* mover = carMover.get();
    if (mover) {
        mover->carRace = this;
        // The car model may have been made elsewhere: bring its body to where it now stands.
        if (Rigidbody* rb = mover->body()) {
            rb->MovePosition(mover->transform().position());
            rb->MoveRotation(mover->transform().rotation());
            rb->SetVelocity(Vec3(0));
            rb->SetAngularVelocity(Vec3(0));
        }
        mover->InitVehicle();
    }
    if (sPath) sPath->Initialize(mover ? &mover->transform() : &transform(), sComputer.get());
    if (mover && mover->isAI) mover->AI_RandomColor();
    if (sComputer) sComputer->Project(ssSpwan, position);
}

void CarRace::AI_Go() {
    if (!carMover) return;
    carMover->ShowHideDisCounter(true);
    carMover->ActivateRace();
}

SplineSample CarRace::FindClosestPoint(float back) const {
    return RebirthSample((sPath ? sPath->GetCurrentProgress_D() : 0.0) - back);
}

SplineSample CarRace::RebirthSample(double q) const {
    if (q < 0 || !sComputer) return ssSpwan;
    // A car that got past the finish line without crossing it (it fell from the road and came
    // back beyond it) is reborn before the line, or the race could never end.
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    Level* level = ctrl ? ctrl->currentLevel.get() : nullptr;
    const double last = level ? level->FinishPercent() - RaceTuning::Total().respawnPercent : 1.0;
    if (q > last) q = std::max(last, 0.0);
    // Never on a loop's wall or roof: a car placed there at rest falls off. Back to where the
    // road lies flat before it.
    const double step = std::max(1e-4, double(RaceTuning::Total().respawnPercent));
    SplineSample s = sComputer->Evaluate(std::min(q, 1.0));
    for (int i = 0; i < 200 && s.up.y < 0.9f; ++i) {
        q -= step;
        if (q < 0) return ssSpwan;
        s = sComputer->Evaluate(q);
    }
    return s;
}

void CarRace::AARelease() {
    if (!ContentStore::ReleaseInstance(&gameObject())) Destroy(&gameObject());
}

void CarRace::GarageCar() {
    Resolve();
    if (S_Path* path = sPath.get()) path->gameObject().SetActive(false);
    CarMover* mover = carMover.get();
    if (!mover) return;
    mover->ShowHideDisCounter(false);
    GameObject& body = mover->gameObject();
    // Moved by tweens on show: no physics, and drawn where it is rather than between steps.
    // Both go at the end of the frame; until then they must not move the body any more.
    if (auto* vp = body.GetComponent<VehiclePhysics>()) {
        vp->SetEnabled(false);
        Destroy(vp);
    }
    if (auto* rb = body.GetComponent<Rigidbody>()) {
        rb->SetIsKinematic(true);
        Destroy(rb);
    }
    if (auto* ib = body.GetComponent<InterpolatedBody>()) Destroy(ib);
    body.transform().SetLocalPosition(Vec3(0));
}

}  // namespace nl
