// What clips can animate on UI objects: a graphic's colour, the alpha of a canvas group (or of
// a graphic without one), a rectangle's anchored position and size.

#include "platform/anim/AnimationBindings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nl {
namespace {

const bool kUiBindings = [] {
    AnimationBindings::Register("color", 4, [](GameObject& go, const Vec4& v) {
        Graphic* g = go.GetComponent<Graphic>();
        if (!g) return false;
        g->color = Color(v.x, v.y, v.z, v.w);
        return true;
    });
    AnimationBindings::Register("alpha", 1, [](GameObject& go, const Vec4& v) {
        if (CanvasGroup* group = go.GetComponent<CanvasGroup>()) {
            group->alpha = v.x;
            return true;
        }
        Graphic* g = go.GetComponent<Graphic>();
        if (!g) return false;
        g->color.a = v.x;
        return true;
    });
    AnimationBindings::Register("anchoredPosition", 2, [](GameObject& go, const Vec4& v) {
        auto* rt = dynamic_cast<RectTransform*>(&go.transform());
        if (!rt) return false;
        rt->SetAnchoredPosition(Vec2(v.x, v.y));
        return true;
    });
    AnimationBindings::Register("sizeDelta", 2, [](GameObject& go, const Vec4& v) {
        auto* rt = dynamic_cast<RectTransform*>(&go.transform());
        if (!rt) return false;
        rt->SetSizeDelta(Vec2(v.x, v.y));
        return true;
    });
    return true;
}();

}  // namespace

/// Referenced by Animation.cpp so that every program with an animation player links these.
extern const bool nlUiAnimationBindings;
const bool nlUiAnimationBindings = kUiBindings;

}  // namespace nl
