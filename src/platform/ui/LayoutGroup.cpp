/*
 * Shared steps for layout groups: collect the participating children, fit the group's own size,
 * then let the subclass arrange them using the placement and alignment helpers.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace nl {

RectTransform* LayoutGroup::rect() const { return dynamic_cast<RectTransform*>(&transform()); }

const std::vector<RectTransform*>& LayoutGroup::Children() const {
    // The list is reused, so each call overwrites what an earlier returned reference shows.
    children_.clear();
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* c = dynamic_cast<RectTransform*>(t.GetChild(i));
        if (c && LayoutElement::TakesPart(*c)) children_.push_back(c);
    }
    return children_;
}

void LayoutGroup::SetLayout() {
    if (!rect()) return;
    // Fitting may resize the group, so it must precede placing children inside it.
    if (auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit();
    LayoutChildren();
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h, bool setWidth, bool setHeight) {
    child.SetAnchors(Vec2(0, 1), Vec2(0, 1));
    Vec2 size = child.sizeDelta();
    if (setWidth) size.x = w;
    if (setHeight) size.y = h;
    child.SetSizeDelta(size);
    const Vec2 p = child.pivot();
    // Converts a corner measured downwards into a pivot position with y up: (10, 20), size 100 x
    // 40 and a centred pivot give (60, -40).
    child.SetAnchoredPosition(Vec2(x + size.x * p.x, -(y + size.y * (1 - p.y))));
}

float LayoutGroup::AlignOffset(int axis, float available, float used) const {
    // Alignment value 5 is column 2, row 1: with 80 units spare, the offset is 80 across or 40
    // down.
    const int col = int(childAlignment) % 3, row = int(childAlignment) / 3;
    const float f = axis == 0 ? float(col) * 0.5f : float(row) * 0.5f;  // row 0 is the top
    return (available - used) * f;
}

}  // namespace nl
