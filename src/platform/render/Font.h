#pragma once
// Fonts through stb_truetype: a chain of families, each a regular and an optional bold face; a
// glyph comes from the first family that has it. The game's chain is DejaVu Sans (Latin with
// every accent, Vietnamese, Cyrillic, Greek, symbols), Noto Sans Thai, then WenQuanYi Micro Hei
// (Chinese and Japanese). Combining marks are placed by the anchors of the face's GPOS table
// (GposMarks). The families after the first open when a glyph is first looked for in them.
// Glyphs are rasterised on first use into shared atlas pages (textures of
// 1024×1024, white, coverage in alpha): a full page is followed by a new one, up to kMaxPages;
// only then do the pages start afresh.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace nl {

/// A rasterised glyph. Offsets are from the pen on the baseline, px, y up.
struct Glyph {
    float advance = 0;  ///< pen advance, px
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas texture coordinates
    int page = 0;                           ///< the atlas page holding the glyph
    bool found = false;                     ///< a face had the code point
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// A family of the chain: font files of its regular and bold face (bold may be "").
    struct Family {
        std::string regular;
        std::string bold;
    };
    /// The files of the game's chain, by file name, in order.
    static const std::vector<Family>& GameFamilies();

    /// The game's font: GameFamilies() found under $NL_FONT_DIR, the folders given to
    /// AddSearchDir (the installed game's fonts folder), content/Fonts of the source tree, or the
    /// system font folders. Logs an error once when the first family is missing (text then draws
    /// nothing) and a warning for each other missing family (its glyphs show as boxes).
    static Font& Default();
    /// Looks in `dir` before the other folders; called before the first text is drawn (a later
    /// call loads the faces again).
    static void AddSearchDir(const std::string& dir);
    /// The folders Default() looks in, in order.
    static std::vector<std::string> SearchDirs();

    /// Loads the faces from files; false when the regular face cannot be read.
    bool Load(const std::string& regular, const std::string& bold, const std::vector<std::string>& fallbacks);
    /// Loads a chain of families; false when the first family's regular face cannot be read.
    /// A family whose regular file is "" is skipped.
    bool Load(const std::vector<Family>& families);
    bool loaded() const;
    /// A face of the chain has the code point (in the regular face, or in the bold one for `bold`).
    bool HasGlyph(char32_t codePoint, bool bold = false);

    /// A combining mark (Latin, Thai, …): drawn over or under the glyph before it, not beside it.
    static bool IsMark(char32_t codePoint);
    /// Where the mark `mark` goes on the glyph `target` before it (a base, or for `targetIsMark` a
    /// mark already placed), both at `pixelSize`: the offset (px, y up) from the target's origin to
    /// the mark's origin, from the face's anchors. nullopt when the face has no anchors for the
    /// pair (or the two come from different faces): the mark then stays where the font drew it.
    std::optional<Vec2> MarkOffset(char32_t target, bool targetIsMark, char32_t mark, float pixelSize, bool bold);

    /// The glyph of `codePoint` at `pixelSize` (em size, px; rounded), rasterised on first use.
    const Glyph& GetGlyph(char32_t codePoint, float pixelSize, bool bold);
    /// The pen advance of `codePoint` at `pixelSize`, px, without rasterising it (measuring).
    float Advance(char32_t codePoint, float pixelSize, bool bold);
    /// Distance from the baseline to the top / bottom (negative) of the tallest glyphs, px.
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;
    /// Most atlas pages before they start afresh.
    static constexpr int kMaxPages = 4;
    /// The first atlas page.
    const std::shared_ptr<Texture>& atlas() const { return pages_.front(); }
    /// Atlas page `index` (0..pageCount()-1); the first page for other values.
    const std::shared_ptr<Texture>& page(int index) const;
    int pageCount() const { return int(pages_.size()); }
    /// Times every page filled up and the pages were started afresh (laid-out texts are stale).
    int atlasResets() const { return atlasResets_; }

private:
    struct Face;
    Face* FaceFor(char32_t cp, bool bold);
    std::vector<std::unique_ptr<Face>> faces_;  // regular, bold (may not be open) per family, in order
    void AddPage();
    void Clear();
    std::vector<std::shared_ptr<Texture>> pages_;
    std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;
    int cursorX_ = 1, cursorY_ = 1, rowHeight_ = 0;
    int atlasResets_ = 0;
};

}  // namespace nl
