#pragma once
// Layout groups place the active children of their object (those that do not ignore layout):
// they write the children's anchors (upper-left corner of the group), anchored positions and,
// where they control sizes, size deltas, and nothing else. The UI pass runs a group when it
// reaches its object, before the children, every frame; a group only writes what changed.
// A ContentSizeFitter on the same object is fitted first.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/TextLayout.h"

namespace nl {

class RectTransform;

class LayoutGroup : public Behaviour {
public:
    /// Space inside the rectangle: left, right, top, bottom, canvas units.
    Vec4 padding{0.0f};
    /// Where the children sit when they take less room than there is.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now (the UI pass calls it every frame).
    void SetLayout();
    /// The size the children need along axis 0 (width) or 1 (height), padding included.
    virtual float PreferredSize(int axis) const = 0;

protected:
    virtual void LayoutChildren() = 0;
    RectTransform* rect() const;
    /// The active children that take part, in sibling order (a reused list).
    const std::vector<RectTransform*>& Children() const;
    /// Places a child with its upper-left corner at (x, y) below and right of the group's
    /// upper-left corner, with size (w, h); `setSize` false keeps the child's size.
    static void Place(RectTransform& child, float x, float y, float w, float h, bool setWidth, bool setHeight);
    /// Offset of a block of `used` units inside `available` by the alignment along an axis.
    float AlignOffset(int axis, float available, float used) const;

private:
    mutable std::vector<RectTransform*> children_;
};

}  // namespace nl
