#pragma once
// Where the game's picture sits in a window of another shape: the largest rectangle of the
// game's aspect (portrait 9:16 for the phone game) centred in the drawable, with black bars on
// the other sides. Window positions map into the picture's own pixels (origin bottom-left).

#include "platform/core/Math.h"

namespace nl {

struct Letterbox {
    int x = 0;       ///< left edge in the drawable, px
    int y = 0;       ///< bottom edge in the drawable, px
    int width = 0;   ///< px
    int height = 0;  ///< px

    /// The picture of aspect `aspectWidth`:`aspectHeight` fitted into a drawable of
    /// `drawableWidth`×`drawableHeight` px. A drawable of the aspect itself has no bars.
    static Letterbox Fit(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight);

    /// A drawable position (px, origin bottom-left) in the picture's pixels; positions in the
    /// bars fall outside 0..width / 0..height.
    Vec2 ToView(Vec2 drawable) const { return Vec2(drawable.x - float(x), drawable.y - float(y)); }
    /// True when a drawable position lies on the picture.
    bool Contains(Vec2 drawable) const {
        return drawable.x >= float(x) && drawable.x < float(x + width) && drawable.y >= float(y) && drawable.y < float(y + height);
    }
    bool operator==(const Letterbox&) const = default;
};

}  // namespace nl
