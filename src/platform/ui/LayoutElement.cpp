/*
 * Answers a layout group's questions about a child: its preferred size, its flexible weight and
 * whether it takes part at all. Explicit values on an enabled LayoutElement win; otherwise the
 * child's other components or the caller's fallback decide.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace nl {

// The first source that answers wins: element, nested group, text, image with a sprite, then the
// current rectangle. Disabled components are passed over. A text's height is measured at its
// current width, so a width change must be applied before asking for axis 1.
float LayoutElement::PreferredSize(const RectTransform& child, int axis) {
    const GameObject& go = child.gameObject();
    if (auto* e = go.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) return v;
    }
    if (auto* g = go.GetComponent<LayoutGroup>(); g && g->enabled()) return g->PreferredSize(axis);
    if (auto* t = go.GetComponent<Text>(); t && t->enabled())
        return axis == 0 ? t->preferredWidth() : t->PreferredSize(child.rect().width).y;
    if (auto* i = go.GetComponent<Image>(); i && i->enabled() && i->sprite) return i->NativeSize()[axis];
    const Rect r = child.rect();
    return axis == 0 ? r.width : r.height;
}

float LayoutElement::FlexibleSize(const RectTransform& child, int axis, float fallback) {
    if (auto* e = child.gameObject().GetComponent<LayoutElement>(); e && e->enabled()) {
        const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    return fallback;
}

bool LayoutElement::TakesPart(const RectTransform& child) {
    const GameObject& go = child.gameObject();
    // Checks the child's own active flag, not its parents'. A disabled LayoutElement cannot
    // exclude it.
    if (!go.activeSelf()) return false;
    auto* e = go.GetComponent<LayoutElement>();
    return !(e && e->enabled() && e->ignoreLayout);
}

NL_REGISTER_COMPONENT(LayoutElement, "LayoutElement",
    .Field("ignoreLayout", &LayoutElement::ignoreLayout)
    .Field("preferredWidth", &LayoutElement::preferredWidth)
    .Field("preferredHeight", &LayoutElement::preferredHeight)
    .Field("flexibleWidth", &LayoutElement::flexibleWidth)
    .Field("flexibleHeight", &LayoutElement::flexibleHeight));

}  // namespace nl
