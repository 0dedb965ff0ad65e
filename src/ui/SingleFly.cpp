/*
 * Runs one icon's flight as a sequence of grow, move and shrink, with an optional endless spin
 * beside it. Both Init forms pick the target and timings and hand over to Fly, which also returns
 * the pooled form to its pool. FlyToPos is a separate path: a jump that reports through
 * completeAction instead of a callback.
 */
#include "ui/SingleFly.h"

#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/RotateTweener.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "services/ObjectsPool.h"
#include "ui/AtlasMgr.h"
#include "ui/UIMgr.h"

namespace nl {

NL_REGISTER_COMPONENT(SingleFly, "SingleFly", .Field("img", &SingleFly::img).Field("index", &SingleFly::index));

void SingleFly::Awake() {
    if (!img) img = GetComponent<Image>();
}

// Clears the turn left by an earlier spin, so a reused icon starts upright.
void SingleFly::OnEnable() { transform().SetLocalRotation(math::Identity()); }

// A jump that ends after the object was disabled finds no handler, and a pooled icon carries none
// into its next use.
void SingleFly::OnDisable() { completeAction = nullptr; }

void SingleFly::Init(AssetsState assetsState, bool isRoate, std::function<void()> callback) {
    Vec3 to = endPos;
    // Gems head for the icon that the gem StatusBar publishes in its Start; until then, and for
    // other currencies, endPos is the target.
    if (assetsState == AssetsState::Gem && GameManager::gemTr) to = GameManager::gemTr->position();
    Fly(assetsState, to, isRoate, 0.3f, 0.2f, 0.3f, std::move(callback), false);
}

void SingleFly::Init(AssetsState assetsState, const Vec3& endPos_, bool isRoate, std::function<void()> callback) {
    endPos = endPos_;
    Fly(assetsState, endPos_, isRoate, 0.2f, 0.5f, 0.2f, std::move(callback), true);
}

void SingleFly::Fly(AssetsState assetsState, const Vec3& to, bool isRoate, float grow, float move, float shrink,
                    std::function<void()> callback, bool pooled) {
    if (Image* image = img.get()) {
        if (assetsState == AssetsState::Gem)
            if (auto s1 = AtlasMgr::Instance().GetSprite(AtlasName::atlas_status, "s1")) image->sprite = s1;
        image->SetNativeSize();
    }
    // An icon can be launched again before its last flight ended. The old tweens have to go first,
    // or they would write the same transform as the new ones.
    if (rotTw) rotTw->Kill();
    if (seTw) seTw->Kill();
    Transform& t = transform();
    if (isRoate)
        rotTw = DOLocalRotate(t, Vec3(0, 0, -360), 1, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
    // The flight starts from nothing, so the first step has the full range from 0 to 1 to grow
    // through.
    t.SetLocalScale(Vec3(0));
    ObjRef<SingleFly> self(this);
    seTw = DOTween::Sequence();
    seTw->Append(DOScale(t, 1.0f, grow));
    seTw->Append(DOMove(t, to, move));
    seTw->Append(DOScale(t, 0.0f, shrink));
    seTw->SetLink(&gameObject());
    seTw->OnComplete([self, callback, pooled] {
        SingleFly* fly = self.get();
        // If the icon no longer exists, neither the callback nor the return to the pool happens.
        if (!fly) return;
        // The spin ends with the flight: a pooled icon must not keep turning while it waits.
        if (fly->rotTw) fly->rotTw->Kill();
        // The callback runs before the return, while the icon is still out of the pool.
        if (callback) callback();
        if (pooled)
            if (ObjectsPool* pool = UIMgr::Instance().SingleJBPools.get()) pool->ReturnObject(&fly->gameObject());
    });
}

void SingleFly::FlyToPos(float delay, const Vec3& posEnd) {
    ObjRef<SingleFly> self(this);
    DOJump(transform(), posEnd, 1, 3, 1)->SetEase(Ease::Linear)->SetDelay(delay)->OnComplete([self] {
        if (SingleFly* f = self.get())
            if (f->completeAction) f->completeAction(f->index);
    });
}

void SingleFly::FlyToPos(float delay) { FlyToPos(delay, endPos); }

}  // namespace nl
