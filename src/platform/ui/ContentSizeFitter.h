#pragma once
// Sizes its own rectangle to what its content needs: the preferred size of the layout group on
// the object (a scroll list's content growing with its items) or of its text.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Sizes the rectangle now (layout groups on the object call it before placing children; the
    /// UI pass calls it for objects without a group).
    void Fit();
    void LateUpdate() override;
};

NL_COMPONENT_ANCHOR(ContentSizeFitter);

}  // namespace nl
