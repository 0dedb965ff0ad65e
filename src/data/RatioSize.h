#pragma once
// How a localised picture is sized: its own size, or scaled so one side has a fixed length.

#include <string>

namespace nl {

/// Image sizing record of a picture label.
struct RatioSize {
    bool isNativeSize = false;  ///< size the image to its sprite's own size
    bool isRatioSize = false;   ///< own size, then scaled so side `h_w` equals `fixedValue`
    std::string h_w;            ///< which side is fixed: "h" (height) or "w" (width)
    float fixedValue = 0;       ///< length of that side in UI units
};

}  // namespace nl
