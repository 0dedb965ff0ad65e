#pragma once
// A floating text: pops to `v2_1` and back, then rises 120 units and fades out (Fly_2), or pops
// and shrinks away (Fly_1).

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Text;

class InexactEnunciation : public Behaviour {
public:
    ObjRef<Text> flyTxt;
    /// The pop scale.
    Vec2 v2_1{1.3f, 1.3f};

    void Init(const std::string& str, const Color& color);
    void Fly_1();
    void Fly_2();

    void Awake() override;
    void OnEnable() override;
};
NL_COMPONENT_ANCHOR(InexactEnunciation);

}  // namespace nl
