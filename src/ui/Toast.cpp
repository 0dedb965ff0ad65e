/*
 * Shows a message that rises and then gives itself back. Awake finds the text and the rectangle,
 * Init resets a reused item and starts the rise, and the end of the rise calls ClosePanel.
 */
#include "ui/Toast.h"

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ObjectsPool.h"
#include "platform/ui/UiTweens.h"

namespace nl {

NL_REGISTER_COMPONENT(Toast, "Toast");

void Toast::Awake() {
    if (Transform* t = transform().Find("txt")) m_infoTxt = t->gameObject().GetComponent<Text>();
    rTr = dynamic_cast<RectTransform*>(&transform());
}

void Toast::Init(const std::string& val, ObjectsPool* pool) {
    MessageToastPools = pool;
    // A reused item still has the height its last rise ended at.
    transform().SetLocalPosition(Vec3(0));
    transform().SetLocalScale(Vec3(1));
    if (Text* t = m_infoTxt.get()) t->text = val;
    transform().SetAsLastSibling();
    RectTransform* rt = rTr.get();
    if (!rt) return;
    // Tweens are looked up by address, so the pointer is made a Transform pointer before its type
    // is dropped.
    DOTween::Kill(static_cast<const void*>(static_cast<Transform*>(rt)));
    ObjRef<Toast> self(this);
    DOAnchorPosY(*rt, 200, 0.75f)->SetUpdate(true)->OnComplete([self] {
        if (Toast* t = self.get()) t->ClosePanel();
    });
}

void Toast::ClosePanel() {
    // Without a pool the item is just hidden.
    if (ObjectsPool* pool = MessageToastPools.get()) pool->ReturnObject(&gameObject());
    else gameObject().SetActive(false);
}

}  // namespace nl
