#pragma once
// A small overlay that blocks the screen while something is awaited; HideView closes it 5 s
// later (without destroying it).

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Routine.h"
#include "ui/ViewBase.h"

namespace nl {

class WaitingView : public ViewBase {
public:
    /// Closes the view (kept for the next open) after 5 s of scaled time.
    void HideView();

    /// Stops its routines and comes to the front.
    void OnEnable() override;

private:
    static Routine HideLater(WaitingView* self);
};

NL_COMPONENT_ANCHOR(WaitingView);

}  // namespace nl
