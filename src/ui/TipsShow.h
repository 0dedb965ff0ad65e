#pragma once
// A picture notice: one of its sprites pops in (fade 0.4 s, back-out scale 0.6 s), stays 0.5 s,
// then shrinks to 0.75 in 0.3 s and hides.

#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Image;

class TipsShow : public Behaviour {
public:
    ObjRef<Image> img;
    /// The sprites it can show, as "atlas/sprite" names.
    std::vector<std::string> sprs;

    void Init(int sprIndex);
    void RemoveMe();
    void Awake() override;
};
NL_COMPONENT_ANCHOR(TipsShow);

}  // namespace nl
