#pragma once
// A news strip across the screen: its text runs from the right edge out past the left in 8 s,
// then the strip removes itself.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class RectTransform;
class Text;

class TipSlider : public Behaviour {
public:
    /// Anchored x the text starts at (half the screen width, px).
    float startPos = 0;
    /// Local x the text runs to (−(half width + width)).
    float endPos = 0;
    ObjRef<Text> txt;
    /// The strip.
    ObjRef<RectTransform> tr;

    void MoveTo();
    void OnEnable() override;
};
NL_COMPONENT_ANCHOR(TipSlider);

}  // namespace nl
