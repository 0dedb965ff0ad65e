/*
 * Measures and places children along one line, with mainAxis_ choosing whether that line is a row
 * or a column. LayoutChildren works in two passes: the first gathers sizes and flexible weights,
 * the second walks the children with a running position and hands each its rectangle through
 * Place. PreferredSize uses the same child sizes but leaves out flexible weights, so forced
 * expansion does not change what the group asks for.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace nl {

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const auto& kids = Children();
    const float pad = axis == 0 ? padding.x + padding.y : padding.z + padding.w;
    const bool controls = axis == 0 ? childControlWidth : childControlHeight;
    float total = 0;
    for (const RectTransform* c : kids) {
        const float s = controls ? LayoutElement::PreferredSize(*c, axis) : (axis == 0 ? c->rect().width : c->rect().height);
        // Sizes add up along the line; across it the largest child decides.
        total = axis == mainAxis_ ? total + s : std::max(total, s);
    }
    // The check also keeps the unsigned size() - 1 from wrapping around when there are no
    // children.
    if (axis == mainAxis_ && kids.size() > 1) total += spacing * float(kids.size() - 1);
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::LayoutChildren() {
    const auto& kids = Children();
    if (kids.empty()) return;
    const Rect r = rect()->rect();
    const int main = mainAxis_, cross = 1 - mainAxis_;
    // Room inside the padding along each axis.
    const float room[2] = {r.width - padding.x - padding.y, r.height - padding.z - padding.w};
    const float start[2] = {padding.x, padding.z};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    const size_t n = kids.size();
    // The vectors are reused, so assign clears the last layout's values; extra_ must be zero for
    // when no space is shared out.
    sizes_.assign(n, 0.0f);
    flex_.assign(n, 0.0f);
    extra_.assign(n, 0.0f);
    float* sizes = sizes_.data();
    float* flex = flex_.data();
    float* extraEach = extra_.data();
    float used = spacing * float(n - 1), flexTotal = 0;
    for (size_t i = 0; i < n; ++i) {
        const RectTransform& c = *kids[i];
        sizes[i] = control[main] ? LayoutElement::PreferredSize(c, main) : (main == 0 ? c.rect().width : c.rect().height);
        flex[i] = LayoutElement::FlexibleSize(c, main, expand[main] ? 1.0f : 0.0f);
        used += sizes[i];
        flexTotal += flex[i];
    }
    // Negative when the children do not fit: they are not shrunk, and the line starts at the
    // padding and runs past the far edge.
    const float free = room[main] - used;
    float pos = start[main];
    if (free > 0 && flexTotal > 0) {
        // Room 400 with two children of 100 and a gap of 20 leaves 180; weights 1 and 2 share it
        // as 60 and 120.
        for (size_t i = 0; i < n; ++i) extraEach[i] = free * flex[i] / flexTotal;
    } else if (free > 0) {
        // Without weights nothing takes up the free space, so the whole line is shifted by the
        // alignment.
        pos += AlignOffset(main, room[main], used);
    }
    for (size_t k = 0; k < n; ++k) {
        // Only the visiting order flips; sizes and extras stay indexed by the child's own position
        // in the list.
        const size_t i = reverseArrangement ? n - 1 - k : k;
        RectTransform& c = *kids[i];
        float mainSize = sizes[i], slot = sizes[i] + extraEach[i], mainPos = pos;
        // A controlled child fills its slot. Otherwise it keeps its size and is aligned within the
        // slot: a child of 100 in a slot of 160 has 60 to spare.
        if (control[main]) mainSize = slot;
        else mainPos += AlignOffset(main, slot, mainSize);
        float crossSize = control[cross] ? (expand[cross] ? room[cross] : LayoutElement::PreferredSize(c, cross))
                                         : (cross == 0 ? c.rect().width : c.rect().height);
        const float crossPos = start[cross] + AlignOffset(cross, room[cross], crossSize);
        // Place takes horizontal values before vertical ones, so a column swaps main and cross;
        // the control flags are already in that order.
        if (main == 0) Place(c, mainPos, crossPos, mainSize, crossSize, control[0], control[1]);
        else Place(c, crossPos, mainPos, crossSize, mainSize, control[0], control[1]);
        // Advances by the slot, not the child's size, so space left around an uncontrolled child
        // is kept.
        pos += slot + spacing;
    }
}

// Repeats the list registered for VerticalLayoutGroup below; a field added to the shared base has
// to be entered in both.
NL_REGISTER_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup",
    .Field("padding", &HorizontalLayoutGroup::padding)
    .Field("childAlignment", &HorizontalLayoutGroup::childAlignment)
    .Field("spacing", &HorizontalLayoutGroup::spacing)
    .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
    .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
    .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
    .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight)
    .Field("reverseArrangement", &HorizontalLayoutGroup::reverseArrangement));

NL_REGISTER_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup",
    .Field("padding", &VerticalLayoutGroup::padding)
    .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
    .Field("spacing", &VerticalLayoutGroup::spacing)
    .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
    .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
    .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
    .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight)
    .Field("reverseArrangement", &VerticalLayoutGroup::reverseArrangement));

}  // namespace nl
