/*
 * Runs a text across a strip and destroys the strip at the end. OnEnable works out the start and
 * end points from the screen width and MoveTo uses them, so the object must have been enabled
 * before MoveTo is called.
 */
#include "ui/TipSlider.h"

#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace nl {

NL_REGISTER_COMPONENT(TipSlider, "TipSlider", .Field("txt", &TipSlider::txt).Field("tr", &TipSlider::tr));

void TipSlider::OnEnable() {
    const int width = DeviceInfo::ScreenWidth();
    // For a width of 1080 the start is 540 and the end is -(540 + 1080) = -1620. An odd width is
    // rounded down when halved.
    startPos = float(width / 2);
    endPos = -float(width / 2 + width);
}

void TipSlider::MoveTo() {
    Text* t = txt.get();
    RectTransform* strip = tr.get();
    if (!t || !strip) return;
    auto* textRect = dynamic_cast<RectTransform*>(&t->transform());
    if (textRect) textRect->SetAnchoredPosition(Vec2(startPos, 0));
    strip->SetSizeDelta(Vec2(float(DeviceInfo::ScreenWidth()), 100));
    strip->SetAnchoredPosition(Vec2(0, 50));
    ObjRef<GameObject> stripObject(&strip->gameObject());
    DOLocalMoveX(t->transform(), endPos, 8)->OnComplete([stripObject] {
        if (GameObject* s = stripObject.get()) Destroy(s);
    });
}

}  // namespace nl
