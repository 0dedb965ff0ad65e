#pragma once
// A localised label, picture or group in a view: takes its text, sprite or visible variant from
// the current region code on its first frame and on every "REST_MULTILINGUAL" post while enabled.

#include <functional>
#include <string>
#include <vector>

#include "data/RatioSize.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

/// What a localised element changes.
enum class MultiLocalizationType { None = 0, Txt = 1, Pic = 2, Obj = 3 };

class FixedMult : public Behaviour {
public:
    MultiLocalizationType multiType = MultiLocalizationType::None;  ///< what to localise
    std::string multiName;                   ///< text key (Txt) or sprite name (Pic)
    std::vector<ObjRef<GameObject>> objs;    ///< variants named after region codes (Obj)
    RatioSize ratioSize;                     ///< picture sizing (Pic)

    /// Sets the text of the object's text component; false when it has none. Bound by the UI
    /// layer, which owns the text components (rich text first, else plain text).
    static inline std::function<bool(GameObject&, const std::string&)> textSetter;
    /// Sets the object's image to sprite `name` of the language atlas, sized per `ratio`; false
    /// without an image. Bound by the UI layer.
    static inline std::function<bool(GameObject&, const std::string& name, const RatioSize& ratio)> pictureSetter;

    /// Applies the current code to the element.
    void ResetMultilingual();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};

NL_COMPONENT_ANCHOR(FixedMult);

}  // namespace nl
