#pragma once
// The loading screen: the start scene's during the boot, and the view manager's between scenes
// (UIMgr::ShowLoadingView, with `hideWhenDone`). It shows what the loading code posts on the event bus
// (the bar's value, the status line, the bar's state) and, once the first level load begins
// ("LoadingConnectingFalse_Event"), its own paced progress, every 0.02 s:
//
//   not complete                  + 0.002..0.005, up to the template ceiling (where it waits)
//   complete, below the ceiling   + 0.005..0.02 (the ceiling is then 1)
//   complete, at the ceiling      posts "LoadingConnectingFalseComplete_Event" and stops
//
// "progressComplete_Event" marks the load complete and raises the ceiling to 1. With `hideWhenDone`
// the view hides itself once it has posted the end.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Routine.h"
#include "ui/ViewBase.h"

namespace nl {

class LoadingProgressBar;

class LoadingView : public ViewBase {
public:
    /// The child "LoadingProgressBar".
    ObjRef<LoadingProgressBar> loadingProgressBar;
    /// The child "qidongBtn" (a start button).
    ObjRef<GameObject> qidongBtn;
    /// The loading code has reported completion.
    bool _loadComplete = false;
    /// The ceiling of the paced progress (0..1).
    float _targetPercentage = 0.9f;
    /// The paced progress.
    float jinduValue = 0;
    /// Hide the view once the paced progress has ended (the screen shown between scenes).
    bool hideWhenDone = false;

    /// true: the start button instead of the bar; false: the bar (logs "ShowState").
    void ShowState(bool bol);
    /// Does nothing.
    void OnClickBUt_QiDong() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnProgressUpdate(float value);
    void OnProgressText(const std::string& text);
    void OnStateModel(int state);
    void OnProgressComplete();
    void OnConnectingFalse();
    static Routine Paced(LoadingView* self);
    RoutineHandle paced_;
    bool hidePending_ = false;
};

NL_COMPONENT_ANCHOR(LoadingView);

}  // namespace nl
