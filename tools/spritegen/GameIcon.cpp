#include "GameIcon.h"

namespace spritegen {

void DrawGameIcon(SpritePainter& p) {
    const float s = float(std::min(p.width(), p.height()));
    auto at = [s](float x, float y) { return Vec2(x * s, y * s); };
    // The tile: a rounded square from orange to red.
    p.Fill(SpritePainter::Box(at(0.5f, 0.5f), at(0.47f, 0.47f), 0.18f * s),
           SpritePainter::Vertical(Hex("#FFB23F"), Hex("#D7261E"), 0.03f * s, 0.97f * s));
    // The loop: a thick dark road ring with a white centre line, open at the bottom where the
    // road runs through.
    const Vec2 c = at(0.5f, 0.44f);
    p.Fill(SpritePainter::Arc(c, 0.25f * s, 0.11f * s, -60, 240), Hex("#2B1B55"));
    p.Fill(SpritePainter::Arc(c, 0.25f * s, 0.018f * s, -60, 240), Hex("#FFFFFF"));
    p.Fill(SpritePainter::Box(at(0.5f, 0.76f), at(0.42f, 0.055f), 0.02f * s), Hex("#2B1B55"));
    // The nitro flame behind the car.
    p.Fill(SpritePainter::Polygon({at(0.10f, 0.70f), at(0.36f, 0.665f), at(0.36f, 0.735f)}), Hex("#FFE14D"));
    p.Fill(SpritePainter::Polygon({at(0.19f, 0.70f), at(0.36f, 0.68f), at(0.36f, 0.72f)}), Hex("#FFFFFF"));
    // The car: body, cabin, wheels.
    p.Fill(SpritePainter::Box(at(0.54f, 0.69f), at(0.18f, 0.045f), 0.03f * s), Hex("#1FA8FF"));
    p.Fill(SpritePainter::Box(at(0.52f, 0.635f), at(0.09f, 0.035f), 0.03f * s), Hex("#9EE3FF"));
    p.Fill(SpritePainter::Circle(at(0.42f, 0.74f), 0.045f * s), Hex("#14101F"));
    p.Fill(SpritePainter::Circle(at(0.66f, 0.74f), 0.045f * s), Hex("#14101F"));
    p.Fill(SpritePainter::Circle(at(0.42f, 0.74f), 0.018f * s), Hex("#C8C8C8"));
    p.Fill(SpritePainter::Circle(at(0.66f, 0.74f), 0.018f * s), Hex("#C8C8C8"));
}

}  // namespace spritegen
