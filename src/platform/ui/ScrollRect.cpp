/*
 * Moves a content rectangle within a view by drags, gliding and calls from code. A drag places the
 * content relative to where it began; LateUpdate moves it by spring or inertia when no drag runs
 * and measures its speed when one does. Both ask CalculateOffset how far the content is out of
 * bounds and finish in SetContentPosition, which holds disabled axes still and raises
 * onValueChanged. Bounds supplies the edges for these limits and for the normalized position.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/RectTransformUtility.h"

namespace nl {
namespace {

// How far a drag past the edge by `over` units shows: less and less, never more than the view.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Dragging 100 units past the edge of a view of 100 gives 1 - 1 / 1.55, so about 35 units
    // show.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (about `smoothTime` s), as game engines smooth.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) by a polynomial; it stays between 0 and 1 however long the frame is.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Both sides agree when the step has reached or passed the target. It then lands exactly
    // there, and the velocity becomes 0 because out already equals the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(&transform());
}

void ScrollRect::Bounds(Vec2 delta, Vec2& cMin, Vec2& cMax, Vec2& vMin, Vec2& vMax) const {
    const RectTransform* view = View();
    const RectTransform* c = content.get();
    const Rect vr = view->rect();
    vMin = Vec2(vr.x, vr.y);
    vMax = Vec2(vr.xMax(), vr.yMax());
    // The content's rectangle in the view's space (the content is the view's child).
    const Rect cr = c->rect();
    const Vec3 lp = c->localPosition();
    const Vec3 s = c->localScale();
    cMin = Vec2(lp) + Vec2(cr.x * s.x, cr.y * s.y) + delta;
    cMax = Vec2(lp) + Vec2(cr.xMax() * s.x, cr.yMax() * s.y) + delta;
    // Content smaller than the view behaves as if it filled it, anchored at its pivot.
    for (int a = 0; a < 2; ++a) {
        const float missing = (vMax[a] - vMin[a]) - (cMax[a] - cMin[a]);
        // Content 60 high in a view of 100 with its pivot at 1 grows by 40 downwards only, so its
        // top edge is the one held against the view.
        if (missing > 0) {
            const float p = c->pivot()[a];
            cMin[a] -= missing * p;
            cMax[a] += missing * (1 - p);
        }
    }
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 off(0.0f);
    if (movementType == MovementType::Unrestricted || !content || !View()) return off;
    Vec2 cMin, cMax, vMin, vMax;
    Bounds(delta, cMin, cMax, vMin, vMax);
    if (horizontal) {
        // Bounds has made the content at least as big as the view, so only one edge per axis can
        // have come inside it.
        if (cMin.x > vMin.x) off.x = vMin.x - cMin.x;
        else if (cMax.x < vMax.x) off.x = vMax.x - cMax.x;
    }
    if (vertical) {
        if (cMax.y < vMax.y) off.y = vMax.y - cMax.y;
        else if (cMin.y > vMin.y) off.y = vMin.y - cMin.y;
    }
    return off;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    // Returning here keeps onValueChanged for real moves; a resting content raises nothing.
    if (p == now) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

bool ScrollRect::LocalPointer(const PointerEventData& e, Vec2& local) const {
    const RectTransform* view = View();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // If the pointer cannot be mapped into the view, dragging_ stays false and the OnDrag calls
    // that follow do nothing.
    if (!content || !LocalPointer(e, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Vec2 local;
    if (!dragging_ || !content || !LocalPointer(e, local)) return;
    // Measured from the start of the drag, not from the last event, so that corrections at the
    // edges do not add up and the finger keeps its grip on the same spot.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    const Vec2 off = CalculateOffset(pos - content->anchoredPosition());
    // Puts the content back on the edge; Elastic then lets part of the overshoot show. The offset
    // points back inwards, so subtracting the rubber amount moves the content outwards again.
    pos += off;
    if (movementType == MovementType::Elastic) {
        const Rect vr = View()->rect();
        if (off.x != 0) pos.x -= RubberDelta(off.x, vr.width);
        if (off.y != 0) pos.y -= RubberDelta(off.y, vr.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0.0f);
    // Forgets the last position, so that a move made while disabled is not read as drag speed.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c || !View()) return;
    const float dt = Time::unscaledDeltaTime();
    // A frame without time moves nothing, and the speed below is divided by dt.
    if (dt <= 0) return;
    const Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
        Vec2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // The spring works even with inertia off. Its target is worked out afresh each frame
            // from the remaining offset.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float v = velocity_[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
                velocity_[a] = v;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, half a second
                // leaves about 0.37 of the velocity. Below 1 unit per second it counts as rest.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                pos[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    const Vec2 now = c->anchoredPosition();
    if (dragging_ && inertia && hasPrev_) {
        const Vec2 v = (now - prevPosition_) / dt;
        // Blends in a share of the measured speed, about a sixth in a 1/60 s frame, so that one
        // uneven frame does not decide the speed at release.
        velocity_ += (v - velocity_) * std::min(1.0f, dt * 10);
    }
    prevPosition_ = now;
    hasPrev_ = true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 out(0.0f);
    if (!content || !View()) return out;
    Vec2 cMin, cMax, vMin, vMax;
    Bounds(Vec2(0.0f), cMin, cMax, vMin, vMax);
    for (int a = 0; a < 2; ++a) {
        const float room = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
        // Content 300 wide in a view of 100 leaves room 200; its left edge 50 beyond the view's
        // gives 0.25. With no room to divide by, the answer is 0 or 1.
        out[a] = room > 1e-3f ? (vMin[a] - cMin[a]) / room : (vMin[a] > cMin[a] ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vec2& p) {
    RectTransform* c = content.get();
    if (!c || !View()) return;
    Vec2 cMin, cMax, vMin, vMax;
    Bounds(Vec2(0.0f), cMin, cMax, vMin, vMax);
    Vec2 pos = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float room = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
        // The reverse of normalizedPosition: 0.25 of room 200 wants the content's lower edge 50
        // below the view's. The anchored position then shifts by as much as that edge has to.
        const float wantMin = vMin[a] - std::clamp(p[a], 0.0f, 1.0f) * room;
        pos[a] += wantMin - cMin[a];
    }
    SetContentPosition(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition(Vec2(horizontalNormalizedPosition(), y)); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition(Vec2(x, verticalNormalizedPosition())); }

NL_REGISTER_COMPONENT(ScrollRect, "ScrollRect",
    .Field("content", &ScrollRect::content)
    .Field("viewport", &ScrollRect::viewport)
    .Field("horizontal", &ScrollRect::horizontal)
    .Field("vertical", &ScrollRect::vertical)
    .Field("movementType", &ScrollRect::movementType)
    .Field("elasticity", &ScrollRect::elasticity)
    .Field("inertia", &ScrollRect::inertia)
    .Field("decelerationRate", &ScrollRect::decelerationRate));

}  // namespace nl
