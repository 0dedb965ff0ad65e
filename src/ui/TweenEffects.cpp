/*
 * Plays one looping effect on a rectangle, picked by showLoopTweenType with its numbers from the
 * configuration, and a squash on press. Awake records the starting state, Start calls Paly, and
 * StopTween switches the loop later. A loop is held in tweener or sequence depending on its kind,
 * and KillAll clears both. The flag isStopTw is true while the loop is meant to play.
 */
#include "ui/TweenEffects.h"

#include "data/ExcelMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/RotateTweener.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace nl {

NL_REGISTER_COMPONENT(TweenEffects, "TweenEffects",
    .Field("rectTr", &TweenEffects::rectTr)
    .Field("te_so_Index", &TweenEffects::te_so_Index)
    .Field("playOnAwake", &TweenEffects::playOnAwake)
    .Field("clickTweenType", &TweenEffects::clickTweenType)
    .Field("showLoopTweenType", &TweenEffects::showLoopTweenType));

namespace {

/// Entry `index` of a settings list, or null (logged) when there is none.
template <class T>
const T* Entry(const std::vector<T>& list, int index, const char* listName) {
    if (index >= 0 && index < int(list.size())) return &list[size_t(index)];
    Log::Warning(std::string("TweenEffects: no entry ") + std::to_string(index) + " in " + listName);
    return nullptr;
}

}  // namespace

void TweenEffects::Awake() {
    // With playOnAwake false, the call to Paly in Start does nothing, and StopTween(true) can
    // start the loop later.
    isStopTw = playOnAwake;
    if (!rectTr) rectTr = dynamic_cast<RectTransform*>(&transform());
    // Taken once, so StopTween goes back to this point even if the widget was moved since.
    currentPoint = transform().localPosition();
    if (RectTransform* r = rectTr.get()) restScale_ = r->localScale();
}

void TweenEffects::Start() { Paly(); }

void TweenEffects::OnDestroy() { KillAll(); }

void TweenEffects::KillAll() {
    if (tweener) tweener->Kill();
    if (sequence) sequence->Kill();
    tweener.reset();
    sequence.reset();
    // Also reaches tweens held in neither member, such as the press squash.
    if (RectTransform* r = rectTr.get()) DOTween::Kill(static_cast<const void*>(static_cast<Transform*>(r)));
}

void TweenEffects::OnPointerDown(PointerEventData& e) {
    (void)e;
    if (clickTweenType == CLickTweenTypeZOZ::SCALE) DoScale();
}

void TweenEffects::DoScale() {
    RectTransform* r = rectTr.get();
    if (!r) return;
    // Completing rather than killing brings a squash still under way to its full scale, so the
    // scale read next is the resting one. Otherwise quick presses would read a half-grown scale
    // and leave the widget smaller each time.
    DOTween::Complete(static_cast<const void*>(static_cast<Transform*>(r)));
    const Vec3 scale = r->localScale();
    r->SetLocalScale(Vec3(0.9f, 0.9f, scale.z));
    DOScale(*r, scale, 0.25f)->SetUpdate(true);
}

void TweenEffects::StopTween(bool stop) {
    // Asking for the current state changes nothing, so a second StopTween(true) does not stack
    // another loop on the first.
    if (stop == isStopTw) return;
    isStopTw = stop;
    if (stop) {
        Paly();
        return;
    }
    // The loop must end before the pose is written, or its next step would overwrite it.
    KillAll();
    if (RectTransform* r = rectTr.get()) {
        r->SetLocalScale(Vec3(1));
        r->SetLocalRotation(math::Identity());
        r->SetLocalPosition(currentPoint);
    }
}

void TweenEffects::Paly() {
    RectTransform* r = rectTr.get();
    // A call made before the configuration is loaded is dropped, not kept for later.
    if (!isStopTw || !r || !ExcelMgr::soCore) return;
    const TweenEffects_SO& so = ExcelMgr::soCore->tweenEffects_SO;
    Transform& t = *r;
    switch (showLoopTweenType) {
        case ShowLoopTweenType::Aphla:
            // The alpha runs back and forth between its present value and endValue; an object
            // without a Graphic gets no effect.
            if (const auto* c = Entry(so.loop_Aphla_Configures, te_so_Index, "loop_Aphla_Configures"))
                if (Graphic* g = r->gameObject().GetComponent<Graphic>())
                    tweener = DOFade(*g, c->endValue, c->m_duration)->SetLoops(-1, LoopType::Yoyo);
            break;
        case ShowLoopTweenType::Scale:
            if (const auto* c = Entry(so.loop_Sacle_Configures, te_so_Index, "loop_Sacle_Configures"))
                tweener = DOScale(t, c->endValue, c->m_duration)->SetLoops(-1, LoopType::Yoyo);
            break;
        case ShowLoopTweenType::Swing:
            if (const auto* c = Entry(so.loop_Swing_Configures, te_so_Index, "loop_Swing_Configures")) {
                // Puts the rectangle at the extreme opposite the first target: with an endValue of
                // 15 it is set to -15 and the first tween heads for 15.
                t.SetLocalEulerAngles(Vec3(0, 0, -c->endValue));
                if (c->state == 0) {
                    tweener = DOLocalRotate(t, Vec3(0, 0, c->endValue), c->m_duration, RotateMode::FastBeyond360)
                                  ->SetEase(Ease::Linear)
                                  ->SetLoops(-1, LoopType::Yoyo);
                } else {
                    sequence = DOTween::Sequence();
                    // Three swings there and back, then a rest: with an m_duration of 0.2 one pass
                    // takes 6 × 0.2 + 1 = 2.2 s.
                    for (int i = 0; i < 3; ++i) {
                        sequence->Append(DOLocalRotate(t, Vec3(0, 0, c->endValue), c->m_duration, RotateMode::FastBeyond360));
                        sequence->Append(DOLocalRotate(t, Vec3(0, 0, -c->endValue), c->m_duration, RotateMode::FastBeyond360));
                    }
                    sequence->AppendInterval(1);
                    // Yoyo plays every second pass backwards, so the rest that ends one pass meets
                    // the rest that opens the next, 2 s in all.
                    sequence->SetLoops(-1, LoopType::Yoyo);
                }
            }
            break;
        case ShowLoopTweenType::Rotate360:
            // Restart goes back to the starting rotation after each round, so the spin looks
            // unbroken when endValue is a whole number of turns away.
            if (const auto* c = Entry(so.loop_Roate360_Configure, te_so_Index, "loop_Roate360_Configure"))
                tweener = DOLocalRotate(t, c->endValue, c->m_duration, RotateMode::FastBeyond360)
                              ->SetEase(Ease::Linear)
                              ->SetLoops(-1, LoopType::Restart);
            break;
        case ShowLoopTweenType::RotateHourglass:
            if (const auto* c = Entry(so.loop_RotateHourglass_Configures, te_so_Index, "loop_RotateHourglass_Configures")) {
                // One pass lasts duration1 + delay1 + duration2 + delay2; with 0.5, 1, 0.5 and 1
                // that is 3 s.
                sequence = DOTween::Sequence();
                sequence->Append(DOLocalRotate(t, c->endValue1, c->duration1, RotateMode::FastBeyond360));
                sequence->AppendInterval(c->delay1);
                sequence->Append(DOLocalRotate(t, c->endValue2, c->duration2, RotateMode::FastBeyond360));
                sequence->AppendInterval(c->delay2);
                sequence->SetLoops(-1, LoopType::Restart);
            }
            break;
        case ShowLoopTweenType::MoveX_Interval:
            if (const auto* c = Entry(so.loop_MoveXInterval_Configures, te_so_Index, "loop_MoveXInterval_Configures")) {
                // The targets are absolute and measured from this x. With x 100 and endValue 10
                // the path goes to 90, three times to 110 and 90, then to 100.
                const float x = t.localPosition().x;
                sequence = DOTween::Sequence();
                // This first move covers half the distance of the later ones, 10 instead of 20 in
                // that example, so half the time keeps the pace.
                sequence->Append(DOLocalMoveX(t, x - c->endValue, c->duration / 2));
                // The lead-in plays once while the nudge repeats, so they need separate sequences.
                auto nudge = DOTween::Sequence();
                for (int i = 0; i < 3; ++i) {
                    nudge->Append(DOLocalMoveX(t, x + c->endValue, c->duration));
                    nudge->Append(DOLocalMoveX(t, x - c->endValue, c->duration));
                }
                nudge->Append(DOLocalMoveX(t, x, c->duration));
                nudge->AppendInterval(c->interval);
                nudge->SetLoops(-1, LoopType::Yoyo);
                ObjRef<TweenEffects> self(this);
                sequence->OnComplete([self, nudge] {
                    // From here on the loop is the nudge, so the member has to point to it for
                    // KillAll to end it.
                    if (TweenEffects* e = self.get()) e->sequence = nudge;
                });
                nudge->SetLink(&gameObject());
                // Held back until the lead-in's last callback plays it; running together, both
                // would write the same x.
                nudge->Pause();
                sequence->AppendCallback([nudge] { nudge->Play(); });
            }
            break;
        case ShowLoopTweenType::NONE: break;
    }
    // Ties the loop to this object whichever case started it; when Entry found no settings there
    // may be nothing to tie.
    if (tweener) tweener->SetLink(&gameObject());
    if (sequence) sequence->SetLink(&gameObject());
}

}  // namespace nl
