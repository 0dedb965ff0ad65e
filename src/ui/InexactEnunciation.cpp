/*
 * Plays a floating text as one linked tween sequence. OnEnable sets the scale to 0, so the text
 * stays unseen until Init fills it in and starts Fly_2, whose first step scales it up.
 */
#include "ui/InexactEnunciation.h"

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace nl {

NL_REGISTER_COMPONENT(InexactEnunciation, "InexactEnunciation",
    .Field("flyTxt", &InexactEnunciation::flyTxt)
    .Field("v2_1", &InexactEnunciation::v2_1));

void InexactEnunciation::Awake() {
    if (!flyTxt) flyTxt = GetComponent<Text>();
}

void InexactEnunciation::OnEnable() { transform().SetLocalScale(Vec3(0)); }

void InexactEnunciation::Init(const std::string& str, const Color& color) {
    if (Text* t = flyTxt.get()) {
        t->text = str;
        t->color = color;
    }
    Fly_2();
}

void InexactEnunciation::Fly_2() {
    Transform& t = transform();
    // Runs beside the sequence, from 0.9 to 1.3 s. The rise starts at 0.6 s (0.2 + 0.2 + 0.2) and
    // ends at 1.4 s, so the text is gone 0.1 s before it stops moving.
    if (Text* text = flyTxt.get()) DOFade(*text, 0, 0.4f)->SetDelay(0.9f);
    const Vec3 pop(v2_1, 1);
    auto seq = DOTween::Sequence();
    seq->Append(DOScale(t, pop, 0.2f));
    seq->Append(DOScale(t, 1.0f, 0.2f));
    seq->AppendInterval(0.2f);
    // The target height is fixed at the time of the call: from y 30 the text rises to 150.
    seq->Append(DOLocalMoveY(t, t.localPosition().y + 120, 0.8f));
    seq->SetLink(&gameObject());
}

void InexactEnunciation::Fly_1() {
    Transform& t = transform();
    auto seq = DOTween::Sequence();
    seq->Append(DOScale(t, Vec3(v2_1, 1), 0.2f));
    seq->Append(DOScale(t, 1.0f, 0.2f));
    seq->AppendInterval(0.2f);
    // Ends at scale 0 after 0.8 s in all, the same scale OnEnable sets.
    seq->Append(DOScale(t, 0.0f, 0.2f)->SetEase(Ease::InExpo));
    seq->SetLink(&gameObject());
}

}  // namespace nl
