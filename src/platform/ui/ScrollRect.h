#pragma once
// A scroll view: a finger dragging inside the viewport moves the content with it (along the
// enabled axes); let go, the content glides on and slows down (inertia), and where it has been
// pulled past its edges it springs back (Elastic), stops at them (Clamped) or stays
// (Unrestricted). The viewport clips the content (give it a RectMask2D).
//
// Per frame (LateUpdate, unscaled time), when not dragged: an axis out of bounds springs back by
// a critically damped spring that takes about `elasticity` seconds; otherwise the velocity decays
// by `decelerationRate` per second and moves the content. While dragged the velocity follows the
// finger's speed, so that letting go keeps it. Positions are the content's anchored position in
// the viewport's units; the content is a child of the viewport.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace nl {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    ObjRef<RectTransform> content;
    /// The visible area (this object when not set).
    ObjRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the spring back from beyond an edge takes, about.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Share of the velocity left after one second of gliding.
    float decelerationRate = 0.135f;
    /// Moves with the content's anchored position (the new normalized position).
    UiEvent<Vec2> onValueChanged;

    /// Units per second the content glides with.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(const Vec2& v) { velocity_ = v; }
    /// Stops gliding at once.
    void StopMovement() { velocity_ = Vec2(0.0f); }
    bool dragging() const { return dragging_; }
    /// Where the view is over the content, 0..1 per axis (x 0 left edge, y 0 bottom edge).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(const Vec2& p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View() const;
    /// Content and view bounds in the viewport's space (the content at least as big as the view).
    void Bounds(Vec2 delta, Vec2& contentMin, Vec2& contentMax, Vec2& viewMin, Vec2& viewMax) const;
    /// How far the content, moved by `delta`, would have to move back into bounds.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    bool LocalPointer(const PointerEventData& e, Vec2& local) const;

    Vec2 velocity_{0.0f};
    bool dragging_ = false;
    Vec2 pointerStart_{0.0f};
    Vec2 contentStart_{0.0f};
    Vec2 prevPosition_{0.0f};
    bool hasPrev_ = false;
};

NL_COMPONENT_ANCHOR(ScrollRect);

}  // namespace nl
