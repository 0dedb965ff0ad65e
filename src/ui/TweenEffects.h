#pragma once
// A looping attention effect (pulse, swing, spin, hourglass, nudge) with settings from the
// configuration's TweenEffects_SO entry `te_so_Index`, and a squash when pressed.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerHandlers.h"
#include "ui/CLickTweenTypeZOZ.h"
#include "ui/ShowLoopTweenType.h"

namespace nl {

class RectTransform;

class TweenEffects : public Behaviour, public IPointerDownHandler {
public:
    /// The animated rectangle (its own when not set).
    ObjRef<RectTransform> rectTr;
    /// Entry of the matching settings list.
    int te_so_Index = 0;
    TweenPtr tweener;
    SequencePtr sequence;
    bool playOnAwake = true;
    CLickTweenTypeZOZ clickTweenType = CLickTweenTypeZOZ::NONE;
    ShowLoopTweenType showLoopTweenType = ShowLoopTweenType::NONE;
    /// The loop should play.
    bool isStopTw = true;
    /// Local position when created.
    Vec3 currentPoint{0};

    /// The press squash: from 0.9 back to its scale in 0.25 s (unscaled).
    void OnPointerDown(PointerEventData& e) override;
    void DoScale();
    /// Starts (true) or stops (false) the loop; stopping puts scale, rotation and position back.
    void StopTween(bool isStopTw);
    /// Starts the loop (while `isStopTw`).
    void Paly();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void KillAll();
    Vec3 restScale_{1};
};
NL_COMPONENT_ANCHOR(TweenEffects);

}  // namespace nl
