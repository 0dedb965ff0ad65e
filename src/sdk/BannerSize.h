#pragma once
// The size of the bottom banner advert on a screen: the standard phone banner, 50 of the 360
// units a phone's width has, at most a tenth of the screen's height, across the whole width. The
// host draws its banner this size and the game keeps its buttons out of that strip while one shows.

namespace Nimbo {

class BannerSize {
public:
    /// Height in pixels of the banner on a screen of `width` × `height` pixels.
    static float Height(float width, float height);
};

}  // namespace Nimbo
