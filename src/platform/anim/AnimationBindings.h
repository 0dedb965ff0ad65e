#pragma once
// What a clip's track can animate: a property name, the number of values a key holds, and the
// setters that write it onto an object. The engine knows "position", "rotation", "scale"
// (local, Euler degrees for rotation) and "active", and on UI objects "color", "alpha" (a canvas
// group's, else the graphic's), "anchoredPosition" and "sizeDelta"; other services add their own.

#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace nl {

class GameObject;

class AnimationBindings {
public:
    /// Writes a sampled value onto an object; false when the object has nothing this setter
    /// animates (the next setter of the same property is tried).
    using Setter = std::function<bool(GameObject& target, const Vec4& value)>;

    /// Adds a setter for `property` with `components` values per key (1..4). Setters of one
    /// property are tried in the order they were added; every one must agree on `components`.
    static void Register(const std::string& property, int components, Setter setter);
    /// The id of a known property (for fast application), or -1.
    static int Find(const std::string& property);
    /// Values per key of a known property id.
    static int Components(int id);
    /// Whether the property is on/off (sampled without blending; "active").
    static bool IsStepped(int id);
    /// Name of a property id.
    static const std::string& Name(int id);
    /// Applies a value through the first setter that takes the object; false when none does.
    static bool Apply(int id, GameObject& target, const Vec4& value);
    /// Every known property name, comma separated (error texts).
    static std::string KnownNames();
};

}  // namespace nl
