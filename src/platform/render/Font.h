#pragma once
// Fonts through stb_truetype: a regular and a bold face (DejaVu Sans) and fallback faces for
// glyphs they lack (WenQuanYi Micro Hei for Chinese and Japanese). Glyphs are rasterised on
// first use into shared atlas pages (textures of 1024×1024, white, coverage in alpha): a full page
// is followed by a new one, up to kMaxPages; only then do the pages start afresh.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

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

    /// The game's font: DejaVu Sans (regular and bold) with CJK fallback, found under
    /// $NL_FONT_DIR, content/Fonts of the source tree, or the system font folders.
    /// Logs an error once when no face could be loaded (text then draws nothing).
    static Font& Default();

    /// Loads the faces from files; false when the regular face cannot be read.
    bool Load(const std::string& regular, const std::string& bold, const std::vector<std::string>& fallbacks);
    bool loaded() const;

    /// The glyph of `codePoint` at `pixelSize` (em size, px; rounded), rasterised on first use.
    const Glyph& GetGlyph(char32_t codePoint, float pixelSize, bool bold);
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
    std::vector<std::unique_ptr<Face>> faces_;  // [0] regular, [1] bold (may be empty), then fallbacks
    void AddPage();
    std::vector<std::shared_ptr<Texture>> pages_;
    std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;
    int cursorX_ = 1, cursorY_ = 1, rowHeight_ = 0;
    int atlasResets_ = 0;
};

}  // namespace nl
