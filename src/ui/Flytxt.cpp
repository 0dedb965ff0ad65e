/*
 * Restarts a rising, fading notice on each Init; Awake has to run first, because it fills the
 * unset references and saves the colour that Init restores.
 */
#include "ui/Flytxt.h"

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace nl {

NL_REGISTER_COMPONENT(Flytxt, "Flytxt", .Field("tr", &Flytxt::tr).Field("txt", &Flytxt::txt));

void Flytxt::Awake() {
    if (!tr) tr = dynamic_cast<RectTransform*>(&transform());
    if (!txt) txt = GetComponent<Text>();
    if (Text* t = txt.get()) defaultCol = t->color;
}

void Flytxt::Init() {
    RectTransform* rt = tr.get();
    Text* t = txt.get();
    if (!rt || !t) return;
    // Stops an earlier move of this rectangle, which would otherwise fight the new one over its
    // position.
    DOTween::Kill(static_cast<const void*>(static_cast<Transform*>(rt)));
    rt->SetAnchoredPosition(Vec2(-250, 200));
    // An earlier run ended with alpha 0, so the saved colour makes the text visible again.
    t->color = defaultCol;
    DOFade(*t, 0, 0.4f)->SetDelay(0.5f);
    DOAnchorPosY(*rt, 400, 1);
}

}  // namespace nl
