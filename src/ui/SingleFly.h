#pragma once
// One flying reward icon. The pooled form (UIMgr::FlySingleJB) grows in 0.2 s, flies to a world
// point in 0.5 s, shrinks in 0.2 s, then calls back and goes back to UIMgr's pool; the plain form
// (0.3 s, 0.2 s, 0.3 s) flies gems to the gem bar and stays. Either may spin while it flies.

#include <functional>

#include "data/AssetsState.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace nl {

class Image;

class SingleFly : public Behaviour {
public:
    ObjRef<Image> img;
    /// Handed to `completeAction` by FlyToPos.
    int index = 0;
    std::function<void(int)> completeAction;
    /// World point the icon flies to.
    Vec3 endPos{0};
    TweenPtr rotTw;
    SequencePtr seTw;

    /// Plain form: flies to the gem bar (gems) or `endPos`, not pooled.
    void Init(AssetsState assetsState, bool isRoate, std::function<void()> callback);
    /// Pooled form: flies to `endPos` and returns to UIMgr::SingleJBPools.
    void Init(AssetsState assetsState, const Vec3& endPos, bool isRoate, std::function<void()> callback);
    /// Jumps to `posEnd` (height 1, 3 jumps, 1 s, linear) after `delay` s, then completeAction(index).
    void FlyToPos(float delay, const Vec3& posEnd);
    void FlyToPos(float delay);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fly(AssetsState assetsState, const Vec3& to, bool isRoate, float grow, float move, float shrink,
             std::function<void()> callback, bool pooled);
};
NL_COMPONENT_ANCHOR(SingleFly);

}  // namespace nl
