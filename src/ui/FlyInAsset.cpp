/*
 * Scatters the object's children, then sends them one by one to a target and counts them in. Both
 * Initialize overloads end in Launch, which sets num to the child count; each finished flight
 * calls Arrived, which lowers num and finishes the effect at 0. The tween callbacks hold object
 * references and check them, because the effect or an icon may be gone by the time they run.
 */
#include "ui/FlyInAsset.h"

#include <random>
#include <vector>

#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/SoundMgr.h"
#include "services/Util.h"
#include "ui/AtlasMgr.h"
#include "platform/ui/UiTweens.h"

namespace nl {

NL_REGISTER_COMPONENT(FlyInAsset, "FlyInAsset",
    .Field("delay", &FlyInAsset::delay)
    .Field("delay1", &FlyInAsset::delay1)
    .Field("r", &FlyInAsset::r));

void FlyInAsset::Initialize(AssetsState _type, std::function<void()> _cb) {
    SoundMgr::Instance().PlaySoundFX("016_dududu");
    Launch(_type, std::move(_cb), false, Vec3(0));
}

void FlyInAsset::Initialize(AssetsState _type, const Vec3& endPos, std::function<void()> _cb) {
    Launch(_type, std::move(_cb), true, endPos);
}

void FlyInAsset::Launch(AssetsState type, std::function<void()> done, bool toPoint, const Vec3& endPos) {
    cb = std::move(done);
    assetsType = type;
    // The loop adds delay before each use: with delay1 0.2 and delay 0.05 the first icon leaves at
    // 0.25 s and the second at 0.3 s.
    delay2 = delay1;
    num = transform().childCount();
    std::vector<GameObject*> icons;
    for (int i = 0; i < transform().childCount(); ++i) icons.push_back(&transform().GetChild(i)->gameObject());
    // x and y are drawn separately, so the icons land in a square, not a circle: with r = 100 a
    // corner lies about 141 units from the centre.
    std::uniform_real_distribution<float> scatter(-r, r);
    // Only coins change their picture; for other types this is null and the icons keep the sprites
    // they have.
    std::shared_ptr<Sprite> coin = type == AssetsState::Coin ? AtlasMgr::Instance().GetSprite(AtlasName::atlas_status, "coin_icon") : nullptr;
    ObjRef<FlyInAsset> self(this);
    for (GameObject* icon : icons) {
        Image* img = icon->GetComponent<Image>();
        if (img && coin) img->sprite = coin;
        if (img) img->SetNativeSize();
        const float x = scatter(Util::Random());
        const float y = scatter(Util::Random());
        Transform& t = icon->transform();
        t.SetLocalScale(Vec3(0));
        DOScale(t, 1.0f, 0.2f);
        DOLocalMove(t, Vec3(x, y, 0), delay1);
        delay2 += delay;
        ObjRef<GameObject> iconRef(icon);
        if (!toPoint) {
            Vec3 target(0);
            if (type == AssetsState::Coin && GameManager::coinTr) target = GameManager::coinTr->position();
            else if (type == AssetsState::Gem && GameManager::gemTr) target = GameManager::gemTr->position();
            // With a delay that is not negative, delay2 is at least delay1, so this move starts
            // when the scatter is over and the two do not compete for the position.
            DOMove(t, target, 0.7f)->SetDelay(delay2)->OnComplete([self, iconRef] {
                if (FlyInAsset* f = self.get())
                    if (GameObject* g = iconRef.get()) f->Arrived(*g);
            });
        } else {
            DOTween::DelayedCall(delay2, [self, iconRef, endPos] {
                FlyInAsset* f = self.get();
                GameObject* g = iconRef.get();
                if (!f || !g) return;
                // endPos is an anchored position in the effect's parent, so the icon has to be a
                // child of that parent before the move starts.
                g->transform().SetParent(f->transform().parent(), true);
                auto* rt = dynamic_cast<RectTransform*>(&g->transform());
                if (!rt) {
                    // Without a rectangle there is nothing to move, so the icon counts as arrived
                    // at once; otherwise num would not reach 0.
                    f->Arrived(*g);
                    return;
                }
                DOAnchorPos(*rt, Vec2(endPos.x, endPos.y), 0.7f)->OnComplete([self, iconRef] {
                    if (FlyInAsset* f2 = self.get())
                        if (GameObject* g2 = iconRef.get()) f2->Arrived(*g2);
                });
            })->SetLink(&gameObject());
        }
    }
    // With no icons Arrived is not called, so the callback has to run from here.
    if (num == 0 && cb) {
        auto done2 = cb;
        done2();
        Destroy(&gameObject(), 0.1f);
    }
}

void FlyInAsset::Arrived(GameObject& icon) {
    --num;
    Destroy(&icon);
    if (num == 0) {
        if (cb) {
            // Runs from a copy, so the callback may replace or clear cb while it is running.
            auto done = cb;
            done();
        }
        Destroy(&gameObject(), 0.1f);
    }
}

}  // namespace nl
