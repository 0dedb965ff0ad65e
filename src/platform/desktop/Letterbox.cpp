#include "platform/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace nl {

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight) {
    Letterbox box;
    if (drawableWidth <= 0 || drawableHeight <= 0) return box;
    if (aspectWidth <= 0 || aspectHeight <= 0) {
        box.width = drawableWidth;
        box.height = drawableHeight;
        return box;
    }
    // Compare in integers so a drawable of the exact aspect gets no one-pixel bar.
    const long long wide = (long long)drawableWidth * aspectHeight, tall = (long long)drawableHeight * aspectWidth;
    if (wide > tall) {  // wider than the picture: bars left and right
        box.height = drawableHeight;
        box.width = std::clamp(int(std::lround(double(drawableHeight) * aspectWidth / aspectHeight)), 1, drawableWidth);
    } else {            // taller (or the same): bars above and below
        box.width = drawableWidth;
        box.height = std::clamp(int(std::lround(double(drawableWidth) * aspectHeight / aspectWidth)), 1, drawableHeight);
    }
    box.x = (drawableWidth - box.width) / 2;
    box.y = (drawableHeight - box.height) / 2;
    return box;
}

}  // namespace nl
