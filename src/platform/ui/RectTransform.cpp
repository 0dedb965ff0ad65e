/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and takes outside moves of the transform back into the anchored position. Resolve does the sums
 * when asked and caches them against one layout version shared by all rect transforms; ApplyLayout
 * writes the result to the transform. Setters that alter the shape resolve first, store the value
 * and then call Changed, which raises the version so that children work out their rectangles again
 * when next asked.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace nl {
namespace {
uint64_t gLayoutVersion = 1;
}  // namespace

void RectTransform::MarkLayoutChanged() { ++gLayoutVersion; }

void RectTransform::Resolve() const {
    const Transform* p = parent();
    const bool parentChanged = parentKnown_ && p != cachedParent_;
    if (parentKnown_ && !parentChanged && cachedVersion_ == gLayoutVersion) {
        // Only a move of the transform itself can have happened: it moves the anchored position.
        const Vec3 lp = localPosition();
        if (lp.x != written_.x || lp.y != written_.y) {
            // written_ holds the x, y already accounted for, so the difference is the outside
            // move: written 10 and now 15 shifts the anchored position by 5.
            anchoredPosition_ += Vec2(lp) - written_;
            written_ = Vec2(lp);
        }
        return;
    }
    const Vec3 lp = localPosition();
    // Moves since the last placement shift the anchored position. The first placement takes the
    // anchored position as it stands (a file's or a copied object's), whatever the local x, y.
    if (parentKnown_ && !parentChanged) anchoredPosition_ += Vec2(lp) - written_;
    // A parent without a RectTransform counts as an empty rectangle at its origin, which leaves
    // sizeDelta as the whole size.
    Vec2 parentMin(0.0f), parentSize(0.0f);
    if (const auto* pr = dynamic_cast<const RectTransform*>(p)) {
        const Rect r = pr->rect();
        parentMin = Vec2(r.x, r.y);
        parentSize = Vec2(r.width, r.height);
    }
    // In a parent 200 wide, anchors at 0.25 and 0.75 stretch to 100, and a size delta of -20
    // leaves 80. With the pivot at 0.5 the rectangle then starts at x -40.
    const Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    rect_ = Rect{-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
    anchorReference_ = parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    // A new parent keeps the local position, so the anchored position is worked backwards from it.
    // This needs the reference point for the new parent, hence the order.
    if (parentChanged) anchoredPosition_ = Vec2(lp) - anchorReference_;
    written_ = Vec2(lp);
    parentKnown_ = true;
    cachedParent_ = p;
    cachedVersion_ = gLayoutVersion;
}

void RectTransform::ApplyLayout() {
    Resolve();
    const Vec2 want = anchorReference_ + anchoredPosition_;
    const Vec3 lp = localPosition();
    if (lp.x != want.x || lp.y != want.y) {
        // Recorded along with the write; otherwise the next Resolve would take this placement for
        // an outside move and shift the anchored position.
        written_ = want;
        SetLocalPosition(Vec3(want, lp.z));
    }
}

void RectTransform::Changed() {
    Resolve();  // takes in moves made before the change
    ++gLayoutVersion;
    ApplyLayout();
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    if (v == anchorMin_) return;
    Resolve();
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
    if (v == anchorMax_) return;
    Resolve();
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    Resolve();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(const Vec2& v) {
    if (v == pivot_) return;
    Resolve();
    pivot_ = v;
    Changed();
}

Vec2 RectTransform::anchoredPosition() const {
    Resolve();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
    Resolve();
    anchoredPosition_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
    if (v == sizeDelta_) return;
    Resolve();
    sizeDelta_ = v;
    Changed();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(const Vec2& v) {
    // The upper-right corner stays put: the size loses d and the pivot moves by its share of d.
    // With pivot 0.5 and d 10, the size shrinks by 10 and the pivot moves 5.
    const Vec2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += d * (Vec2(1.0f) - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = int(axis);
    Vec2 parentSize(0.0f);
    if (const auto* pr = dynamic_cast<const RectTransform*>(parent())) parentSize = Vec2(pr->rect().width, pr->rect().height);
    Vec2 sd = sizeDelta_;
    // Solves Resolve's size formula for the delta: 300 wanted in a parent 400 wide with anchors 0
    // and 1 gives -100.
    sd[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

Rect RectTransform::rect() const {
    Resolve();
    return rect_;
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    const Rect r = rect();
    const Mat4& m = localToWorldMatrix();
    corners[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
    corners[1] = Vec3(m * Vec4(r.x, r.yMax(), 0, 1));
    corners[2] = Vec3(m * Vec4(r.xMax(), r.yMax(), 0, 1));
    corners[3] = Vec3(m * Vec4(r.xMax(), r.y, 0, 1));
}

Rect RectTransform::ScreenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // On a turned or mirrored object another corner may lie furthest out, so all four are
    // compared.
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::RegisterType() {
    ComponentRegistry::RegisterTransform<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
    return true;
}

// A const at namespace scope is private to its file by default; this declaration gives it external
// linkage.
extern const bool nlRegistered_RectTransform;
const bool nlRegistered_RectTransform = RectTransform::RegisterType();

}  // namespace nl
