/*
 * Draws interface sprites from recipes: DrawSprite looks up the recipe's kind in a table and hands
 * recipe and painter to the matching drawing function. These functions paint from back to front,
 * so the order of fills decides what stays visible. Sizes are mostly fractions of the recipe's
 * width and height, with y growing downwards, so one drawing serves many resolutions. Colours come
 * from the recipe by position, with a default for those left out, and several kinds have a
 * separate look when the recipe is marked off.
 */
#include "SpriteArt.h"

#include <cmath>
#include <map>

namespace spritegen {
namespace {

using P = SpritePainter;
const Color kInk = Hex("#2A1B4DFF");       // outlines: a deep violet reads better than black
const Color kShadow = Hex("#1A0F3366");
const Color kShine = Hex("#FFFFFF80");

// Colours are matched by position, so a recipe that wants to change only the second must still
// give the first.
Color At(const SpriteRecipe& r, size_t i, const char* fallback) { return i < r.colors.size() ? r.colors[i] : Hex(fallback); }

// A body with a soft shadow below, an ink outline, a top-to-bottom gradient and a shine on top.
void Body(P& p, const Shape& shape, const Color& c, float outline, float top, float bottom) {
    // The shape is asked about a point moved up by 0.8 of the outline, which shifts the shadow
    // down by that much. The shadow must come first, then the ink, then the face, since each
    // covers part of the one before.
    p.Fill([shape, outline](Vec2 q) { return shape(q - Vec2(0, outline * 0.8f)); }, kShadow, outline, outline * 1.5f);
    p.Fill(shape, kInk, outline);
    // The gradient runs from lighter to darker between top and bottom, so callers pass the shape's
    // own vertical extent to get the full range.
    p.Fill(shape, P::Vertical(Shade(c, 0.25f), Shade(c, -0.18f), top, bottom));
}

void Shine(P& p, Vec2 centre, Vec2 radii) { p.Overlay(P::Ellipse(centre, radii), kShine, 2); }

// Digits as rounded strokes on a 10×16 grid (only what the place badges need).
void Digit(P& p, int n, Vec2 c, float h, const Color& col) {
    // Strokes are given around the centre with y from -8 to 8, so h / 16 scales them to the wanted
    // height: h = 36 gives s = 2.25 and w = 7.2.
    const float s = h / 16.0f, w = 3.2f * s;
    auto L = [&](float x0, float y0, float x1, float y1) {
        p.Fill(P::Segment(c + Vec2(x0, y0) * s, c + Vec2(x1, y1) * s, w), kInk, 1.6f * s);
    };
    auto F = [&](float x0, float y0, float x1, float y1) { p.Fill(P::Segment(c + Vec2(x0, y0) * s, c + Vec2(x1, y1) * s, w), col); };
    struct Stroke {
        float x0, y0, x1, y1;
    };
    std::vector<Stroke> strokes;
    switch (n) {
        case 1: strokes = {{-2, -5, 1, -8}, {1, -8, 1, 8}, {-3, 8, 5, 8}}; break;
        case 2: strokes = {{-4, -5, -1, -8}, {-1, -8, 2, -8}, {2, -8, 4, -5}, {4, -5, 4, -2}, {4, -2, -4, 8}, {-4, 8, 5, 8}}; break;
        case 3: strokes = {{-4, -7, 4, -8}, {4, -8, 0, -1}, {0, -1, 4, 2}, {4, 2, 3, 7}, {3, 7, -1, 8}, {-1, 8, -4, 6}}; break;
        // Any number other than 1, 2 or 3 is drawn as a 4, including an unset or out-of-range one.
        default: strokes = {{2, 8, 2, -8}, {2, -8, -5, 3}, {-5, 3, 5, 3}}; break;
    }
    // The ink of every stroke goes down before any coloured face. Drawn stroke by stroke, the
    // outline of one would cut across the face of its neighbour where they join.
    for (const auto& k : strokes) L(k.x0, k.y0, k.x1, k.y1);
    for (const auto& k : strokes) F(k.x0, k.y0, k.x1, k.y1);
}

// A single slash from upper left to lower right. The settings marks call it last when they are
// off, so that it lies over the symbol.
void Cross(P& p, float w, float h) {
    const Shape slash = P::Segment(Vec2(w * 0.18f, h * 0.18f), Vec2(w * 0.82f, h * 0.82f), w * 0.11f);
    p.Fill(slash, kInk, w * 0.03f);
    p.Fill(slash, Hex("#FF3B3B"));
}

void Coin(const SpriteRecipe& r, P& p) {
    // Only the width is used, so the recipe should be square. A width of 100 puts the centre at 50
    // and the radius at 42, leaving a margin of 8 for outline and shadow.
    const float w = float(r.width), c = w * 0.5f, rad = w * 0.42f;
    const Color gold = At(r, 0, "#FFD23F"), deep = At(r, 1, "#F29E0C");
    Body(p, P::Circle(Vec2(c), rad), gold, w * 0.04f, c - rad, c + rad);
    // This gradient is dark at the top and light at the bottom, the reverse of the one in Body, so
    // the inner disc looks sunk into the rim.
    p.Fill(P::Circle(Vec2(c), rad * 0.74f), P::Vertical(deep, Shade(gold, 0.2f), c - rad, c + rad));
    p.Fill(P::Star(Vec2(c, c + w * 0.01f), rad * 0.52f, rad * 0.22f), Shade(gold, 0.45f));
    Shine(p, Vec2(c - rad * 0.3f, c - rad * 0.5f), Vec2(rad * 0.45f, rad * 0.22f));
}

void Gem(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), h = float(r.height);
    const Color c = At(r, 0, "#E040FB");
    // The facets below repeat these corner fractions, so moving a corner here means moving it
    // there too, or the facets will no longer meet the edge.
    const std::vector<Vec2> outline = {{w * 0.28f, h * 0.16f}, {w * 0.72f, h * 0.16f}, {w * 0.92f, h * 0.38f}, {w * 0.5f, h * 0.88f}, {w * 0.08f, h * 0.38f}};
    Body(p, P::Polygon(outline), c, w * 0.04f, h * 0.16f, h * 0.88f);
    // Facets: a lighter table on top, darker sides below.
    p.Overlay(P::Polygon({{w * 0.28f, h * 0.16f}, {w * 0.72f, h * 0.16f}, {w * 0.62f, h * 0.38f}, {w * 0.38f, h * 0.38f}}), Shade(c, 0.45f));
    // The two lower facets leave a wedge between them, from 0.38 to 0.62 of the width down to the
    // tip, where the body's own gradient shows through.
    p.Overlay(P::Polygon({{w * 0.08f, h * 0.38f}, {w * 0.38f, h * 0.38f}, {w * 0.5f, h * 0.88f}}), Shade(c, -0.25f));
    p.Overlay(P::Polygon({{w * 0.62f, h * 0.38f}, {w * 0.92f, h * 0.38f}, {w * 0.5f, h * 0.88f}}), Shade(c, -0.1f));
    Shine(p, Vec2(w * 0.4f, h * 0.24f), Vec2(w * 0.12f, h * 0.05f));
}

void StarIcon(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), c = w * 0.5f;
    // The off state ignores the recipe's colour and also drops the shine, while the shape stays
    // the same, so the on and off stars line up when swapped.
    const Color col = r.off ? Hex("#9A97B8") : At(r, 0, "#FFD93B");
    const Shape s = P::Star(Vec2(c, c + w * 0.04f), w * 0.46f, w * 0.2f);
    Body(p, s, col, w * 0.045f, w * 0.05f, w * 0.95f);
    if (!r.off) Shine(p, Vec2(c - w * 0.06f, c - w * 0.12f), Vec2(w * 0.14f, w * 0.08f));
}

void Badge(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), c = w * 0.5f;
    const Color col = At(r, 0, "#FFC107");
    // Two ribbon tails behind a round medal.
    const Color ribbon = At(r, 1, "#E53935");
    // The sign mirrors the tail about the centre: at width 100 the outer top corner is at 14 for
    // -1 and at 86 for 1. The middle point at 0.88 lies above the two tips at 0.98 and cuts the
    // notch.
    for (float s : {-1.0f, 1.0f}) {
        const Shape tail = P::Polygon({{c + s * w * 0.08f, c}, {c + s * w * 0.36f, c}, {c + s * w * 0.3f, w * 0.98f}, {c + s * w * 0.2f, w * 0.88f},
                                       {c + s * w * 0.1f, w * 0.98f}});
        p.Fill(tail, kInk, w * 0.03f);
        p.Fill(tail, ribbon);
    }
    // The medal sits above the middle to leave room for the tails: at width 100 it spans 7 to 79.
    // It is drawn after them to hide their upper ends.
    Body(p, P::Circle(Vec2(c, c * 0.86f), w * 0.36f), col, w * 0.04f, c * 0.86f - w * 0.36f, c * 0.86f + w * 0.36f);
    p.Fill(P::Circle(Vec2(c, c * 0.86f), w * 0.27f), Shade(col, 0.3f));
    Digit(p, r.number, Vec2(c, c * 0.86f), w * 0.36f, Color::White());
}

void Button(const SpriteRecipe& r, P& p) {
    // The radius follows the border so that the corners stay inside it: a border of 30 gives a
    // radius of 24, and with the inset of 3 the curve ends at 27. Below a border of 15 the curve
    // reaches past it.
    const float w = float(r.width), h = float(r.height), rad = float(r.border) * 0.8f, edge = h * 0.08f;
    const Color c = At(r, 0, "#FF9800");
    const Vec2 half(w * 0.5f - 3, h * 0.5f - 3);
    // A thicker, darker base under the face: the button stands out of the screen.
    p.Fill(P::Box(Vec2(w * 0.5f, h * 0.5f + 1), half, rad), kShadow, 2, 3);
    p.Fill(P::Box(Vec2(w * 0.5f, h * 0.5f), half, rad), kInk, 0);
    p.Fill(P::Box(Vec2(w * 0.5f, h * 0.5f), half - Vec2(3), rad - 3), Shade(c, -0.35f));
    // The face is shortened by edge and moved up by half of it, so its top stays level with the
    // base while a dark strip shows below. At height 100 the base spans 6 to 94 and the face 6 to
    // 86.
    p.Fill(P::Box(Vec2(w * 0.5f, h * 0.5f - edge * 0.5f), half - Vec2(3, 3 + edge * 0.5f), rad - 3),
           P::Vertical(Shade(c, 0.3f), c, 3, h - edge - 3));
    // The highlight is as wide as the straight part between the corners, so the width must exceed
    // twice the radius.
    p.Overlay(P::Box(Vec2(w * 0.5f, h * 0.22f), Vec2(w * 0.5f - rad, h * 0.08f), h * 0.08f), kShine, 2);
}

void Panel(const SpriteRecipe& r, P& p) {
    // The innermost box uses this radius less 10, so the border must be at least 14 to keep that
    // radius positive.
    const float w = float(r.width), h = float(r.height), rad = float(r.border) * 0.75f;
    const Color face = At(r, 0, "#FFF8E7"), rim = At(r, 1, "#3D5AFE");
    const Vec2 c(w * 0.5f, h * 0.5f), half(w * 0.5f - 4, h * 0.5f - 4);
    p.Fill(P::Box(c + Vec2(0, 2), half, rad), kShadow, 2, 4);
    p.Fill(P::Box(c, half, rad), kInk);
    p.Fill(P::Box(c, half - Vec2(3), rad - 3), rim);
    p.Fill(P::Box(c, half - Vec2(10), rad - 10), P::Vertical(face, Shade(face, -0.08f), 10, h - 10));
}

void Pill(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), h = float(r.height);
    const Color c = At(r, 0, "#1B1440CC");
    const Vec2 centre(w * 0.5f, h * 0.5f), half(w * 0.5f - 2, h * 0.5f - 2);
    // The mere presence of a second colour turns the rim on; there is no default for it.
    if (r.colors.size() > 1) p.Fill(P::Box(centre, half, h * 0.5f - 2), r.colors[1]);  // a rim
    // With a rim the face shrinks by 3, so at height 40 its half height and its radius are both 15
    // and the ends are fully round.
    p.Fill(P::Box(centre, half - Vec2(r.colors.size() > 1 ? 3.0f : 0.0f), h * 0.5f - 5), P::Vertical(Shade(c, 0.15f), c, 0, h));
}

void Dot(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), c = w * 0.5f;
    Body(p, P::Circle(Vec2(c), w * 0.4f), At(r, 0, "#FF3D3D"), w * 0.06f, w * 0.1f, w * 0.9f);
    Shine(p, Vec2(c - w * 0.1f, c - w * 0.18f), Vec2(w * 0.16f, w * 0.08f));
}

void Bottle(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), h = float(r.height);
    const Color glass = At(r, 0, "#29B6F6"), cap = At(r, 1, "#FF5252");
    // Body and neck are joined into one shape before painting, so the ink runs round the whole
    // silhouette and no line crosses where they meet.
    const Shape body = P::Union(P::Box(Vec2(w * 0.5f, h * 0.62f), Vec2(w * 0.3f, h * 0.32f), w * 0.16f),
                                P::Box(Vec2(w * 0.5f, h * 0.25f), Vec2(w * 0.13f, h * 0.1f), w * 0.04f));
    Body(p, body, glass, w * 0.05f, h * 0.15f, h * 0.94f);
    const Shape capShape = P::Box(Vec2(w * 0.5f, h * 0.12f), Vec2(w * 0.18f, h * 0.07f), w * 0.05f);
    // The cap comes after the glass because it overlaps the neck, from 0.15 to 0.19 of the height.
    Body(p, capShape, cap, w * 0.05f, h * 0.05f, h * 0.19f);
    const Shape bolt = P::Polygon({{w * 0.56f, h * 0.4f}, {w * 0.36f, h * 0.66f}, {w * 0.5f, h * 0.66f}, {w * 0.44f, h * 0.86f},
                                   {w * 0.66f, h * 0.58f}, {w * 0.52f, h * 0.58f}});
    p.Fill(bolt, kInk, w * 0.025f);
    p.Fill(bolt, Hex("#FFEB3B"));
    Shine(p, Vec2(w * 0.36f, h * 0.48f), Vec2(w * 0.05f, h * 0.12f));
}

void Lock(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), h = float(r.height);
    const Color metal = At(r, 0, "#FFCA28");
    const Shape shackle = P::Arc(Vec2(w * 0.5f, h * 0.4f), w * 0.22f, w * 0.1f, 0, 180);
    // The legs stand at 0.28 and 0.72 of the width, exactly where the arc of radius 0.22 around
    // the middle ends. Changing the radius means moving them too.
    const Shape legs = P::Union(P::Segment(Vec2(w * 0.28f, h * 0.4f), Vec2(w * 0.28f, h * 0.55f), w * 0.1f),
                                P::Segment(Vec2(w * 0.72f, h * 0.4f), Vec2(w * 0.72f, h * 0.55f), w * 0.1f));
    p.Fill(P::Union(shackle, legs), kInk, w * 0.035f);
    p.Fill(P::Union(shackle, legs), P::Vertical(Hex("#ECEFF1"), Hex("#90A4AE"), h * 0.15f, h * 0.55f));
    // The body starts at 0.46 of the height while the legs reach 0.55, so painting it last hides
    // their lower ends.
    Body(p, P::Box(Vec2(w * 0.5f, h * 0.7f), Vec2(w * 0.36f, h * 0.24f), w * 0.08f), metal, w * 0.045f, h * 0.46f, h * 0.94f);
    const Shape hole = P::Union(P::Circle(Vec2(w * 0.5f, h * 0.66f), w * 0.07f), P::Segment(Vec2(w * 0.5f, h * 0.68f), Vec2(w * 0.5f, h * 0.8f), w * 0.07f));
    p.Fill(hole, kInk);
}

// Round button faces for the settings marks.
void MarkBase(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), c = w * 0.5f;
    // Off turns the disc grey whatever colour the recipe gives. The symbol on top stays white in
    // both states.
    Body(p, P::Circle(Vec2(c), w * 0.44f), r.off ? Hex("#9E9E9E") : At(r, 0, "#42A5F5"), w * 0.04f, w * 0.06f, w * 0.94f);
}

void Sound(const SpriteRecipe& r, P& p) {
    MarkBase(r, p);
    const float w = float(r.width);
    const Shape speaker = P::Polygon({{w * 0.26f, w * 0.42f}, {w * 0.38f, w * 0.42f}, {w * 0.52f, w * 0.28f}, {w * 0.52f, w * 0.72f},
                                      {w * 0.38f, w * 0.58f}, {w * 0.26f, w * 0.58f}});
    p.Fill(speaker, Color::White());
    if (!r.off) {
        // Both waves share a centre on the speaker's front edge and the same angles, so they read
        // as ripples from one source. When off, the slash replaces them.
        p.Fill(P::Arc(Vec2(w * 0.52f, w * 0.5f), w * 0.1f, w * 0.05f, -50, 50), Color::White());
        p.Fill(P::Arc(Vec2(w * 0.52f, w * 0.5f), w * 0.19f, w * 0.05f, -50, 50), Color::White());
    } else {
        Cross(p, w, w);
    }
}

void Music(const SpriteRecipe& r, P& p) {
    MarkBase(r, p);
    const float w = float(r.width);
    p.Fill(P::Ellipse(Vec2(w * 0.36f, w * 0.66f), Vec2(w * 0.08f, w * 0.06f)), Color::White());
    p.Fill(P::Ellipse(Vec2(w * 0.62f, w * 0.6f), Vec2(w * 0.08f, w * 0.06f)), Color::White());
    p.Fill(P::Segment(Vec2(w * 0.43f, w * 0.66f), Vec2(w * 0.43f, w * 0.3f), w * 0.04f), Color::White());
    p.Fill(P::Segment(Vec2(w * 0.69f, w * 0.6f), Vec2(w * 0.69f, w * 0.24f), w * 0.04f), Color::White());
    // The beam is wide enough to cover the tops of both stems, so their ends don't show.
    p.Fill(P::Polygon({{w * 0.41f, w * 0.28f}, {w * 0.71f, w * 0.2f}, {w * 0.71f, w * 0.3f}, {w * 0.41f, w * 0.38f}}), Color::White());
    if (r.off) Cross(p, w, w);
}

void Vibrate(const SpriteRecipe& r, P& p) {
    MarkBase(r, p);
    const float w = float(r.width);
    // The screen is cut out of the phone rather than painted, so the disc's colour shows through
    // whether on or off. The hole sits slightly high, which leaves a thicker edge at the bottom.
    p.Fill(P::Subtract(P::Box(Vec2(w * 0.5f), Vec2(w * 0.12f, w * 0.2f), w * 0.04f), P::Box(Vec2(w * 0.5f, w * 0.48f), Vec2(w * 0.07f, w * 0.13f), w * 0.01f)),
           Color::White());
    if (!r.off) {
        // Three joined strokes make a zigzag on each side, mirrored by the sign. At width 100 the
        // right one runs through x = 72, 77, 72 and 77.
        for (float s : {-1.0f, 1.0f}) {
            const float x = w * 0.5f + s * w * 0.22f;
            p.Fill(P::Segment(Vec2(x, w * 0.36f), Vec2(x + s * w * 0.05f, w * 0.44f), w * 0.035f), Color::White());
            p.Fill(P::Segment(Vec2(x + s * w * 0.05f, w * 0.44f), Vec2(x, w * 0.52f), w * 0.035f), Color::White());
            p.Fill(P::Segment(Vec2(x, w * 0.52f), Vec2(x + s * w * 0.05f, w * 0.6f), w * 0.035f), Color::White());
        }
    } else {
        Cross(p, w, w);
    }
}

void Close(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), c = w * 0.5f;
    Body(p, P::Circle(Vec2(c), w * 0.42f), At(r, 0, "#FF5252"), w * 0.05f, w * 0.08f, w * 0.92f);
    const Shape x = P::Union(P::Segment(Vec2(w * 0.34f), Vec2(w * 0.66f), w * 0.11f), P::Segment(Vec2(w * 0.66f, w * 0.34f), Vec2(w * 0.34f, w * 0.66f), w * 0.11f));
    p.Fill(x, Color::White());
}

void Check(const SpriteRecipe& r, P& p) {
    const float w = float(r.width);
    // Joining the two strokes first gives the tick one outline with no ink across its corner.
    const Shape tick = P::Union(P::Segment(Vec2(w * 0.2f, w * 0.52f), Vec2(w * 0.42f, w * 0.74f), w * 0.15f),
                                P::Segment(Vec2(w * 0.42f, w * 0.74f), Vec2(w * 0.82f, w * 0.28f), w * 0.15f));
    p.Fill(tick, kInk, w * 0.05f);
    p.Fill(tick, P::Vertical(Hex("#B9F6CA"), At(r, 0, "#00C853"), w * 0.2f, w * 0.8f));
}

void Video(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), h = float(r.height);
    const Color c = At(r, 0, "#FFFFFF");
    const Shape cam = P::Union(P::Box(Vec2(w * 0.42f, h * 0.5f), Vec2(w * 0.3f, h * 0.22f), w * 0.07f),
                               P::Polygon({{w * 0.68f, h * 0.5f}, {w * 0.94f, h * 0.3f}, {w * 0.94f, h * 0.7f}}));
    p.Fill(cam, kInk, w * 0.05f);
    p.Fill(cam, c);
    p.Fill(P::Polygon({{w * 0.34f, h * 0.38f}, {w * 0.34f, h * 0.62f}, {w * 0.52f, h * 0.5f}}), At(r, 1, "#FF9800"));
}

void Switch(const SpriteRecipe& r, P& p) {
    // A switch track (sliced by its round ends), green when on, grey when off.
    const float w = float(r.width), h = float(r.height);
    const Color c = r.off ? Hex("#B0BEC5") : At(r, 0, "#43A047");
    const Vec2 centre(w * 0.5f, h * 0.5f), half(w * 0.5f - 3, h * 0.5f - 3);
    p.Fill(P::Box(centre, half, h * 0.5f - 3), kInk);
    // Radius and half height shrink together, so the ends stay round: at height 40 both are 17 for
    // the ink and 14 for the face. The gradient is darker at the top, unlike Body's, so the track
    // looks recessed.
    p.Fill(P::Box(centre, half - Vec2(3), h * 0.5f - 6), P::Vertical(Shade(c, -0.2f), Shade(c, 0.15f), 0, h));
}

void Knob(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), c = w * 0.5f;
    Body(p, P::Circle(Vec2(c), w * 0.42f), At(r, 0, "#FFFFFF"), w * 0.05f, w * 0.08f, w * 0.92f);
}

void Arrow(const SpriteRecipe& r, P& p) {
    const float w = float(r.width), h = float(r.height);
    const Shape a = P::Polygon({{w * 0.3f, h * 0.18f}, {w * 0.82f, h * 0.5f}, {w * 0.3f, h * 0.82f}});
    Body(p, a, At(r, 0, "#FFFFFF"), w * 0.05f, h * 0.18f, h * 0.82f);
}

void Glow(const SpriteRecipe& r, P& p) {
    // A soft round light (behind rewards).
    const float w = float(r.width), c = w * 0.5f;
    const Color col = At(r, 0, "#FFF59D");
    // Twelve discs shrink from 0.48 to 0.04 of the width. The centre is covered by all of them and
    // the outer edge by just one, which builds the falloff. The fixed alpha of 0.09 replaces any
    // alpha in the recipe's colour.
    for (int i = 0; i < 12; ++i) {
        const float k = float(i) / 12.0f;
        p.Fill(P::Circle(Vec2(c), w * 0.48f * (1 - k)), Color(col.r, col.g, col.b, 0.09f), 0, 2);
    }
}

void Square(const SpriteRecipe& r, P& p) {
    // Plain white with a soft rim: tinted fills, dividers, bars.
    p.Fill(P::Box(Vec2(float(r.width) * 0.5f, float(r.height) * 0.5f), Vec2(float(r.width) * 0.5f - 1, float(r.height) * 0.5f - 1), float(r.border) * 0.5f),
           At(r, 0, "#FFFFFF"));
}

using Drawer = void (*)(const SpriteRecipe&, P&);
// The table is built on first use. Adding an entry is enough for both DrawSprite and SpriteKinds
// to know a new kind; its function must have the Drawer signature.
const std::map<std::string, Drawer>& Kinds() {
    static const std::map<std::string, Drawer> kinds = {
        {"coin", Coin},     {"gem", Gem},       {"star", StarIcon}, {"badge", Badge},     {"button", Button}, {"panel", Panel},
        {"pill", Pill},     {"dot", Dot},       {"bottle", Bottle}, {"lock", Lock},       {"sound", Sound},   {"music", Music},
        {"vibrate", Vibrate}, {"close", Close}, {"check", Check},   {"video", Video},     {"switch", Switch}, {"knob", Knob},
        {"arrow", Arrow},   {"glow", Glow},     {"square", Square},
    };
    return kinds;
}

}  // namespace

// An unknown kind returns false before anything is painted, so the caller can report it and the
// painter is left as it was.
bool DrawSprite(const SpriteRecipe& r, SpritePainter& p) {
    auto it = Kinds().find(r.kind);
    if (it == Kinds().end()) return false;
    it->second(r, p);
    return true;
}

// The names come out in alphabetical order, because the map keeps its keys sorted.
std::vector<std::string> SpriteKinds() {
    std::vector<std::string> out;
    for (const auto& [k, d] : Kinds()) out.push_back(k);
    return out;
}

}  // namespace spritegen
