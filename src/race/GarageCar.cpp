/*
 * Animates a display car: the current drive is held in gMove_tw, while the wheel spin runs beside
 * it as separate endless tweens. MoveTo uses a single tween; the two workshop moves build a
 * sequence and leave the common steps to Stage. A new drive kills the one before it, and a drive
 * that completes stops the spin before running the caller's callback. Those callbacks hold an
 * ObjRef and look the car up again when they fire.
 */
#include "race/GarageCar.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "race/CarUtility.h"
#include "race/RaceSounds.h"

namespace nl {

NL_REGISTER_COMPONENT(GarageCar, "GarageCar");

void GarageCar::Awake() {
    Transform& t = transform();
    if (t.childCount() < 2) return;
    Transform* body = t.GetChild(1);
    Transform* mesh = body->Find("WheelsMesh");
    if (!mesh) return;
    wheelsMesh = mesh;
    // Bounded by the array and by the real child count: a model with fewer meshes leaves the other
    // slots empty, and the spin loops skip those.
    for (int i = 0; i < 4 && i < mesh->childCount(); ++i) wheels[size_t(i)] = mesh->GetChild(i);
    // The wheel colliders sit beside the meshes; on show they have nothing to do.
    if (Transform* holder = body->Find(std::string(CarUtility::kWheelCollidersName))) holder->gameObject().SetActive(false);
}

void GarageCar::OnDisable() {
    KillMove();
    DOTween::KillById(kWheelRotationId);
}

void GarageCar::KillMove() {
    if (gMove_tw) gMove_tw->Kill();
    gMove_tw.reset();
}

void GarageCar::MoveTo(const Vec3& target, std::function<void()> cb) {
    StartWheelRotation();
    KillMove();
    ObjRef<GarageCar> self(this);
    gMove_tw = DOMove(transform(), target, 2.0f)->SetLink(&gameObject())->OnComplete([self, cb] {
        // The car may be gone by now; cb runs either way.
        if (GarageCar* car = self.get()) car->StopWheelRotation();
        if (cb) cb();
    });
}

void GarageCar::MoveInGrade(const Transform& a3, std::function<void()> cb) {
    auto seq = DOTween::Sequence();
    seq->Append(DORotate(transform(), Vec3(0, 90, 0), 0.5f));
    seq->Append(DOMove(transform(), a3.position(), 1.0f));
    Stage(seq, std::move(cb));
}

void GarageCar::MoveOutGrade(const Transform& a1, std::function<void()> cb) {
    auto seq = DOTween::Sequence();
    seq->Append(DOMove(transform(), a1.position(), 1.0f));
    seq->Append(DORotate(transform(), Vec3(0, 0, 0), 0.5f));
    Stage(seq, std::move(cb));
}

void GarageCar::Stage(const std::shared_ptr<Sequence>& seq, std::function<void()> cb) {
    RaceSounds::Play("009_inupgrade");
    StartWheelRotation();
    KillMove();
    ObjRef<GarageCar> self(this);
    seq->SetLink(&gameObject());
    seq->OnComplete([self, cb] {
        if (GarageCar* car = self.get()) car->StopWheelRotation();
        if (cb) cb();
    });
    gMove_tw = seq;
}

void GarageCar::StartWheelRotation() {
    // LocalAxisAdd with incremental loops lets each 360° round carry on from the last, and linear
    // easing keeps the speed even across the seam.
    for (const ObjRef<Transform>& w : wheels)
        if (Transform* wheel = w.get())
            DOLocalRotate(*wheel, Vec3(360, 0, 0), 1.0f, RotateMode::LocalAxisAdd)
                ->SetEase(Ease::Linear)
                ->SetLoops(-1, LoopType::Incremental)
                ->SetId(kWheelRotationId)
                ->SetLink(&wheel->gameObject());
}

void GarageCar::StopWheelRotation() {
    // Kill first, or a live spin tween could overwrite the reset below.
    DOTween::KillById(kWheelRotationId);
    for (const ObjRef<Transform>& w : wheels)
        if (Transform* wheel = w.get()) wheel->SetLocalRotation(Quat(1, 0, 0, 0));
}

void GarageCar::SetLayer(int layer) {
    // Depth first with an explicit stack.
    std::vector<Transform*> stack{&transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().SetLayer(layer);
        // Pushed last to first, so child 0 is popped next and siblings are visited in order.
        for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
}

}  // namespace nl
