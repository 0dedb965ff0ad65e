/*
 * Comes to the front when enabled; HideView starts a routine that closes the view five seconds
 * later unless enabling it again stops that.
 */
#include "ui/WaitingView.h"

#include "platform/ui/RectTransform.h"

namespace nl {

NL_REGISTER_COMPONENT(WaitingView, "WaitingView", NL_VIEW_BASE_FIELDS(WaitingView));

void WaitingView::OnEnable() {
    ViewBase::OnEnable();
    StopAllCoroutines();
    transform().SetAsLastSibling();
}

void WaitingView::HideView() { StartCoroutine(HideLater(this)); }

Routine WaitingView::HideLater(WaitingView* self) {
    co_await Seconds{5};
    self->CloseUI(false);
}

}  // namespace nl
