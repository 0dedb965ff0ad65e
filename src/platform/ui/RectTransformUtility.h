#pragma once
// Screen-point helpers for rect transforms on screen-space canvases (screen px, origin bottom-left).

#include "platform/core/Math.h"

namespace nl {

class RectTransform;

class RectTransformUtility {
public:
    /// The screen point in the rectangle's own space (relative to its pivot, canvas units);
    /// false when the rectangle's transform cannot be inverted (scaled to zero).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint);
    /// True when the screen point lies inside the rectangle (turned and scaled as drawn).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    /// The screen point (px) of a point of the rectangle's own space.
    static Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint);
    /// The middle of the rectangle on the screen, px (where a finger would press it).
    static Vec2 ScreenCenter(const RectTransform& rect);
};

}  // namespace nl
