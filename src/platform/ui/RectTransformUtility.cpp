/*
 * Converts points between screen pixels and a rectangle's own space through the object's world
 * matrix. The hit test maps the screen point into local space and compares it with the plain
 * rectangle there, so turning and scaling need no special case.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace nl {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 p, Vec2& local) {
    const Mat4& m = rect.localToWorldMatrix();
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    const float det = a * d - b * c;
    // The two axes then fall onto one line or point and cannot be inverted; local is left
    // untouched.
    if (std::abs(det) < 1e-12f) return false;
    const float x = p.x - m[3][0], y = p.y - m[3][1];
    local = Vec2((d * x - c * y) / det, (-b * x + a * y) / det);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 p) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, p, local)) return false;
    const Rect r = rect.rect();
    return r.Contains(local.x, local.y);
}

Vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vec2 local) {
    return Vec2(rect.localToWorldMatrix() * Vec4(local, 0, 1));
}

Vec2 RectTransformUtility::ScreenCenter(const RectTransform& rect) {
    const Rect r = rect.rect();
    return LocalPointToScreenPoint(rect, Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
}

}  // namespace nl
