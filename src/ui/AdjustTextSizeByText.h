#pragma once
// A text box that grows with its text: its height becomes the text's wrapped height + 36 + `draw`.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Text;

class AdjustTextSizeByText : public Behaviour {
public:
    /// Extra height, canvas units.
    float draw = 10;
    ObjRef<Text> txt;
    /// The text's preferred size at the last update.
    Vec2 preferredValues{0};

    /// Sizes the box to the text; returns (preferred width, new height).
    Vec2 UpdateSizeByText();
    void Awake() override;
};
NL_COMPONENT_ANCHOR(AdjustTextSizeByText);

}  // namespace nl
