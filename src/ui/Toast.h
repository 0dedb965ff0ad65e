#pragma once
// A toast item (the "Toast" asset): its text rises 200 units in 0.75 s of unscaled time, then the
// item goes back to the pool it came from.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class ObjectsPool;
class RectTransform;
class Text;

class Toast : public Behaviour {
public:
    /// The text of the child "txt".
    ObjRef<Text> m_infoTxt;
    ObjRef<RectTransform> rTr;
    /// The pool the item returns to.
    ObjRef<ObjectsPool> MessageToastPools;

    /// Shows `val` and starts rising.
    void Init(const std::string& val, ObjectsPool* pool);
    /// Back to the pool.
    void ClosePanel();

    void Awake() override;
};
NL_COMPONENT_ANCHOR(Toast);

}  // namespace nl
