/*
 * Shows or hides a child object in answer to two bus events that carry a badge number. The
 * listeners exist only between enable and disable, so an event sent while the component is
 * disabled is missed and isShow keeps its last value.
 */
#include "ui/CornerMarkerPrompt.h"

#include "frame/MPI.h"
#include "platform/core/GameObject.h"

namespace nl {

NL_REGISTER_COMPONENT(CornerMarkerPrompt, "CornerMarkerPrompt",
    .Field("isShow", &CornerMarkerPrompt::isShow)
    .Field("redIndex", &CornerMarkerPrompt::redIndex));

void CornerMarkerPrompt::Awake() {
    // Without a child tr is left unset, and Show and Hide then change only isShow.
    if (transform().childCount() > 0) tr = transform().GetChild(0);
}

void CornerMarkerPrompt::OnEnable() {
    MPI::Instance().AddEventListener<int>("RedMonitor_Event_Show", this, &CornerMarkerPrompt::Show);
    MPI::Instance().AddEventListener<int>("RedMonitor_Event_Hide", this, &CornerMarkerPrompt::Hide);
}

void CornerMarkerPrompt::OnDisable() {
    MPI::Instance().RemoveEventListener<int>("RedMonitor_Event_Show", this, &CornerMarkerPrompt::Show);
    MPI::Instance().RemoveEventListener<int>("RedMonitor_Event_Hide", this, &CornerMarkerPrompt::Hide);
}

void CornerMarkerPrompt::Show(int index) {
    // The event also reaches badges with other numbers, so a foreign index is dropped here.
    if (index != redIndex) return;
    isShow = true;
    if (Transform* t = tr.get()) t->gameObject().SetActive(true);
}

void CornerMarkerPrompt::Hide(int index) {
    if (index != redIndex) return;
    isShow = false;
    if (Transform* t = tr.get()) t->gameObject().SetActive(false);
}

}  // namespace nl
