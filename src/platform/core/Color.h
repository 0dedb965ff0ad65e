#pragma once
// An RGBA colour with components 0..1 (the UI, materials and colour texts).

#include <glm/vec4.hpp>

namespace nl {

struct Color {
    float r = 0;  ///< red, 0..1
    float g = 0;  ///< green, 0..1
    float b = 0;  ///< blue, 0..1
    float a = 1;  ///< alpha (opacity), 0..1

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    /// From a glm vector (x, y, z, w) = (r, g, b, a).
    constexpr explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    /// From bytes 0..255 per component.
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
        return Color(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
    }
    static constexpr Color White() { return Color(1, 1, 1, 1); }
    static constexpr Color Black() { return Color(0, 0, 0, 1); }
    static constexpr Color Clear() { return Color(0, 0, 0, 0); }
    static constexpr Color Red() { return Color(1, 0, 0, 1); }
    static constexpr Color Green() { return Color(0, 1, 0, 1); }
    static constexpr Color Blue() { return Color(0, 0, 1, 1); }

    constexpr glm::vec4 ToVec4() const { return glm::vec4(r, g, b, a); }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace nl
