#pragma once
// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
// The rectangle is worked out in one place (Resolve): the anchors are fractions of the parent's
// rectangle; where they sit apart the rectangle stretches with the parent, and `sizeDelta` adds
// to that stretch (with both anchors at one point it is the plain size). The pivot is the point
// of the rectangle (fractions of its size) that sits at `anchoredPosition` from the anchors'
// reference point. The offsets are the same placement said as distances of the rectangle's
// corners from its anchors.
//
// The anchored position is kept when the parent's rectangle changes (the screen turns, a layout
// group resizes the parent); moving the object with SetLocalPosition / SetPosition or a tween of
// the transform moves the anchored position with it. After a change of parent the local position
// counts (the anchored position is worked out from it), as SetParent's `worldPositionStays` says.
// The UI pass applies the placement to the transform's local position each frame, top-down, and
// only writes it when it changed. A new rect object is placed by its anchored position (a file's
// "position" x and y do not count); moves of its transform count from its first placement on.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Rect.h"

namespace nl {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    /// Lower-left anchor, fractions of the parent's rectangle (0..1 each).
    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vec2& v);
    /// Upper-right anchor.
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vec2& v);
    /// Both anchors at once.
    void SetAnchors(const Vec2& min, const Vec2& max);
    /// The point the object turns and scales about, fractions of its own rectangle.
    Vec2 pivot() const { return pivot_; }
    void SetPivot(const Vec2& v);
    /// Pivot position relative to the anchors' reference point, canvas units.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(const Vec2& v);
    /// Size beyond the anchors' stretch, canvas units (the size when the anchors meet).
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vec2& v);
    /// Lower-left corner relative to the lower-left anchor, canvas units.
    Vec2 offsetMin() const;
    void SetOffsetMin(const Vec2& v);
    /// Upper-right corner relative to the upper-right anchor, canvas units.
    Vec2 offsetMax() const;
    void SetOffsetMax(const Vec2& v);
    /// Makes the size along one axis `size` units, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle in the object's own space (x, y = lower-left corner relative to the pivot).
    Rect rect() const;
    /// The four corners in world space (on a screen canvas: screen pixels), in the order
    /// lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    /// The rectangle's axis-aligned bounds on the screen, px.
    Rect ScreenRect() const;
    /// Writes the placement to the local position now (the UI pass does it every frame).
    void ApplyLayout();

    /// Every rectangle works its size out again (the screen size changed).
    static void MarkLayoutChanged();

    static bool RegisterType();

private:
    void Resolve() const;
    void Changed();

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    mutable Vec2 anchoredPosition_{0.0f};

    // Worked out by Resolve().
    mutable bool parentKnown_ = false;
    mutable const Transform* cachedParent_ = nullptr;
    mutable uint64_t cachedVersion_ = 0;
    mutable Rect rect_;
    mutable Vec2 anchorReference_{0.0f};  // in the parent's space
    mutable Vec2 written_{0.0f};          // the local x, y the placement last wrote
};

NL_COMPONENT_ANCHOR(RectTransform);

}  // namespace nl
