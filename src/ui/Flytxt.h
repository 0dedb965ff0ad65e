#pragma once
// A short notice text: from (−250, 200) it rises to y 400 in 1 s and fades out after 0.5 s.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class RectTransform;
class Text;

class Flytxt : public Behaviour {
public:
    ObjRef<RectTransform> tr;
    ObjRef<Text> txt;
    /// The text's colour when created.
    Color defaultCol = Color::White();

    void Init();
    void Awake() override;
};
NL_COMPONENT_ANCHOR(Flytxt);

}  // namespace nl
