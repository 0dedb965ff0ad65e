/*
 * Moves a loading bar from two sources: bus events that set its value, text or state directly, and
 * a coroutine that advances it in small random steps. One event clears the progress and starts the
 * coroutine; another raises the target and sets a flag, which the coroutine reads at its next
 * step. The handlers are registered while the view is enabled and removed when it is disabled.
 * Hiding at the end is handed to LateUpdate through a second flag.
 */
#include "ui/LoadingView.h"

#include <algorithm>
#include <random>

#include "data/ExcelMgr.h"
#include "frame/MPI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "services/Util.h"
#include "ui/LoadingProgressBar.h"

namespace nl {

NL_REGISTER_COMPONENT(LoadingView, "LoadingView", NL_VIEW_BASE_FIELDS(LoadingView).Field("hideWhenDone", &LoadingView::hideWhenDone));

void LoadingView::Awake() {
    ViewBase::Awake();
    transform().SetAsLastSibling();
    if (Transform* bar = transform().Find("LoadingProgressBar"))
        loadingProgressBar = ObjRef<LoadingProgressBar>(bar->gameObject().GetComponent<LoadingProgressBar>());
    if (Transform* btn = transform().Find("qidongBtn")) qidongBtn = ObjRef<GameObject>(&btn->gameObject());
}

void LoadingView::OnEnable() {
    ViewBase::OnEnable();
    MPI& bus = MPI::Instance();
    bus.AddEventListener<float>("progressUpdate_Event", this, &LoadingView::OnProgressUpdate);
    bus.AddEventListener<std::string>("progressLoadingTxt_Event", this, &LoadingView::OnProgressText);
    bus.AddEventListener<int>("LoadingStateModel_Event", this, &LoadingView::OnStateModel);
    bus.AddEventListener<>("progressComplete_Event", this, &LoadingView::OnProgressComplete);
    bus.AddEventListener<>("LoadingConnectingFalse_Event", this, &LoadingView::OnConnectingFalse);
    if (loadingProgressBar) loadingProgressBar->SetFill(0);
    // Drops a hide that LateUpdate had not yet carried out; left set, it would close the view
    // again right after it reopened.
    hidePending_ = false;
}

void LoadingView::OnDisable() {
    MPI& bus = MPI::Instance();
    bus.RemoveEventListener<float>("progressUpdate_Event", this, &LoadingView::OnProgressUpdate);
    bus.RemoveEventListener<std::string>("progressLoadingTxt_Event", this, &LoadingView::OnProgressText);
    bus.RemoveEventListener<int>("LoadingStateModel_Event", this, &LoadingView::OnStateModel);
    bus.RemoveEventListener<>("progressComplete_Event", this, &LoadingView::OnProgressComplete);
    bus.RemoveEventListener<>("LoadingConnectingFalse_Event", this, &LoadingView::OnConnectingFalse);
}

// Leaves `jinduValue` alone, so while Paced is running a posted value shows only until the next
// step writes its own over it.
void LoadingView::OnProgressUpdate(float value) {
    if (loadingProgressBar) loadingProgressBar->SetFill(value);
}

void LoadingView::OnProgressText(const std::string& text) {
    if (loadingProgressBar) loadingProgressBar->SetTxt(text);
}

void LoadingView::OnStateModel(int state) {
    if (loadingProgressBar) loadingProgressBar->SetStateModel(state);
}

void LoadingView::OnProgressComplete() {
    _targetPercentage = 1;
    _loadComplete = true;
}

// Restarts the paced progress from zero. A completion posted before this event is cleared here, so
// it counts only when it comes afterwards. The old routine is stopped first, as two of them would
// both add to `jinduValue`.
void LoadingView::OnConnectingFalse() {
    _loadComplete = false;
    jinduValue = 0;
    _targetPercentage = ExcelMgr::ComConstantTemplateSet().loading_targetPercentage;
    StopCoroutine(paced_);
    paced_ = StartCoroutine(Paced(this));
}

Routine LoadingView::Paced(LoadingView* self) {
    // The routine stops with its behaviour, so `self` is alive at every step.
    std::uniform_real_distribution<float> creep(0.002f, 0.005f);
    std::uniform_real_distribution<float> finish(0.005f, 0.02f);
    for (;;) {
        float step;
        if (!self->_loadComplete) {
            step = creep(Util::Random());
        } else if (self->jinduValue < self->_targetPercentage) {
            step = finish(Util::Random());
        } else {
            MPI::Instance().DisPatch("LoadingConnectingFalseComplete_Event");
            if (self->hideWhenDone) self->hidePending_ = true;  // not from inside its own routine
            co_return;
        }
        // The clamp keeps a random step from passing the ceiling: 0.898 + 0.004 under a ceiling of
        // 0.9 gives 0.9. After completion, the way from 0.9 to 1 takes roughly 5 to 20 steps, so
        // at least 0.1 to 0.4 s.
        self->jinduValue = std::clamp(self->jinduValue + step, 0.0f, self->_targetPercentage);
        if (self->loadingProgressBar) self->loadingProgressBar->SetFill(self->jinduValue);
        co_await Seconds{0.02f};
    }
}

// Deactivating the object also ends its routines, so it waits until Paced has returned.
void LoadingView::LateUpdate() {
    if (!hidePending_) return;
    hidePending_ = false;
    gameObject().SetActive(false);
}

void LoadingView::ShowState(bool bol) {
    if (qidongBtn) qidongBtn->SetActive(bol);
    if (loadingProgressBar) loadingProgressBar->gameObject().SetActive(!bol);
    if (!bol) Log::Debug("ShowState");
}

}  // namespace nl
