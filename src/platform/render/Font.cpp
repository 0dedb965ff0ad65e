/*
 * Turns code points into metrics and atlas pixels through stb_truetype. Default() resolves file
 * names to paths and hands them to Load(), which fills faces_ in regular/bold pairs; FaceFor()
 * walks those pairs for GetGlyph(), Advance(), MarkOffset() and HasGlyph(). GetGlyph() caches
 * results by code point, rounded size and weight, and packs bitmaps in rows on the last page at a
 * shared cursor. Clearing that cache drops the glyphs and the placement state together and raises
 * atlasResets_, so whoever holds copied texture coordinates can tell they are stale.
 */
#include "platform/render/Font.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"
#include "platform/render/GposMarks.h"

namespace nl {

namespace {
constexpr int kAtlasSize = 1024;

// Gives an empty vector on failure, so Open() treats an empty file and an unreadable one alike.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::string bytes, error;
    if (!ContentFiles::Read(path, bytes, error)) return {};
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}
}  // namespace

// One font file with its parsed tables. The stb info keeps pointers into `data`, so the bytes must
// stay unchanged for as long as the face is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    GposMarks marks;
    bool ok = false;
    std::string path;    // a fallback's file, read the first time a glyph is looked for in it
    // True also for a face without a file: with `ok` false it is passed over and no read is
    // attempted.
    bool opened = true;
    bool Open(const std::string& path) {
        data = ReadFile(path);
        if (data.empty()) return false;
        // A .ttc collection holds several fonts and the first one is taken; stb returns -1 for
        // data that is not a font, which the next line rejects.
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        ok = offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
        if (ok) marks.Load(data.data(), data.size(), offset);
        return ok;
    }
};

namespace {
std::vector<std::string>& ExtraDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}
// Set once Default() has searched for the files; AddSearchDir() clears it to force another search.
bool& Tried() {
    static bool tried = false;
    return tried;
}
}  // namespace

Font::Font() { AddPage(); }

void Font::AddPage() {
    // One alpha byte a pixel: the glyphs are white, their coverage is all a page holds.
    auto page = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Texture::Format::Alpha8);
    page->name = "FontAtlas" + std::to_string(pages_.size());
    pages_.push_back(std::move(page));
}

// The fallback needs at least one page to exist: the constructor adds it, and both resets shrink
// to one page, not to none.
const std::shared_ptr<Texture>& Font::page(int index) const {
    return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)] : pages_.front();
}
// Defined here because destroying faces_ needs the complete Face type, which the header only
// declares.
Font::~Font() = default;

const std::vector<Font::Family>& Font::GameFamilies() {
    static const std::vector<Family> families{
        {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
        {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf"},
        {"wqy-microhei.ttc", ""},
    };
    return families;
}

std::vector<std::string> Font::SearchDirs() {
    std::vector<std::string> dirs;
    // The environment folder comes ahead of the added ones, and the first folder that has a file
    // wins.
    if (const char* env = std::getenv("NL_FONT_DIR")) dirs.emplace_back(env);
    for (const auto& d : ExtraDirs()) dirs.push_back(d);
    if (const char* src = std::getenv("NL_SOURCE_DIR")) dirs.push_back(std::string(src) + "/content/Fonts");
    dirs.emplace_back("content/Fonts");
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/truetype/noto");
    dirs.emplace_back("/usr/share/fonts/truetype/wqy");
    return dirs;
}

void Font::AddSearchDir(const std::string& dir) {
    ExtraDirs().push_back(dir);
    // Before the first Default() call the new folder is simply picked up later. After it, the
    // search runs again at once, and Load() empties the glyph cache on the same Font object, so
    // references to the font stay good.
    if (Tried()) {
        Tried() = false;
        Default();
    }
}

Font& Font::Default() {
    static Font font;
    if (!Tried()) {
        Tried() = true;
        const std::vector<std::string> dirs = SearchDirs();
        // Each file is searched for separately, so a regular and its bold face may come from
        // different folders. An empty result means not found.
        auto find = [&](const std::string& file) -> std::string {
            if (file.empty()) return {};
            for (const auto& d : dirs) {
                const std::string p = d + "/" + file;
                if (ContentFiles::Exists(p)) return p;
            }
            return {};
        };
        std::vector<Family> found;
        for (const Family& f : GameFamilies()) {
            found.push_back({find(f.regular), find(f.bold)});
            // Size 1 is the first family, whose absence is reported as an error below. A missing
            // bold face gives no warning, since FaceFor() falls back to the regular one.
            if (found.size() > 1 && found.back().regular.empty())
                Log::Warning("Font: " + f.regular + " not found (set NL_FONT_DIR); its glyphs will show as boxes");
        }
        if (!font.Load(found)) {
            Log::Error("Font: " + GameFamilies().front().regular + " not found (set NL_FONT_DIR); texts will not be drawn");
        } else {
            std::string files;
            for (const Family& f : found)
                for (const std::string* p : {&f.regular, &f.bold})
                    if (!p->empty()) files += (files.empty() ? "" : ", ") + *p;
            Log::Info("fonts: " + files);
        }
    }
    return font;
}

void Font::Clear() {
    faces_.clear();
    // With no glyph cached, nothing refers to the pages, so they and the reset count stay as they
    // are.
    if (!glyphs_.empty()) {
        // Glyphs already laid out point into the old pages: start them afresh.
        glyphs_.clear();
        pages_.resize(1);
        cursorX_ = cursorY_ = 1;
        rowHeight_ = 0;
        ++atlasResets_;
    }
}

bool Font::Load(const std::string& regular, const std::string& bold, const std::vector<std::string>& fallbacks) {
    std::vector<Family> families{{regular, bold}};
    for (const auto& p : fallbacks) families.push_back({p, ""});
    return Load(families);
}

// Keeps faces_ in pairs: family n that is loaded sits at 2n (regular) and 2n + 1 (bold), skipped
// families not counted. The first family adds its pair even when its paths are empty, so faces_[0]
// is its regular face, which loaded() relies on.
bool Font::Load(const std::vector<Family>& families) {
    Clear();
    auto open = [](const std::string& path) {
        auto f = std::make_unique<Face>();
        if (!path.empty() && !f->Open(path)) Log::Warning("Font: cannot read font file \"" + path + "\"");
        return f;
    };
    // The first family opens now; the others (the CJK face is 10 MB in memory) wait until a
    // glyph the faces before them lack is asked for: most languages never need them.
    for (size_t i = 0; i < families.size(); ++i) {
        if (i > 0 && families[i].regular.empty()) continue;
        for (const std::string* path : {&families[i].regular, &families[i].bold}) {
            if (i == 0) {
                faces_.push_back(open(*path));
                continue;
            }
            auto f = std::make_unique<Face>();
            f->path = *path;
            f->opened = path->empty();
            faces_.push_back(std::move(f));
        }
    }
    return loaded();
}

bool Font::loaded() const { return !faces_.empty() && faces_[0]->ok; }

// Tries the bold face of a family, then its regular one, before the next family: a bold request
// prefers a regular glyph of an earlier family to a bold glyph of a later one. Returns nullptr
// when no face has the code point, and may read a file on the way.
Font::Face* Font::FaceFor(char32_t cp, bool bold) {
    if (!loaded()) return nullptr;
    // A face that waited for its first glyph look-up opens now; true when it can be read.
    auto Ready = [](Face& f) {
        if (!f.opened) {
            // Marked before the attempt, so a file that cannot be read is tried and reported once,
            // not at each look-up.
            f.opened = true;
            if (!f.Open(f.path)) Log::Warning("Font: cannot read font file \"" + f.path + "\"");
        }
        return f.ok;
    };
    for (size_t i = 0; i + 1 < faces_.size(); i += 2) {
        Face* regular = faces_[i].get();
        Face* heavy = faces_[i + 1].get();
        if (bold && Ready(*heavy) && stbtt_FindGlyphIndex(&heavy->info, int(cp)) != 0) return heavy;
        if (Ready(*regular) && stbtt_FindGlyphIndex(&regular->info, int(cp)) != 0) return regular;
    }
    return nullptr;
}

bool Font::HasGlyph(char32_t cp, bool bold) { return FaceFor(cp, bold) != nullptr; }

bool Font::IsMark(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) ||  // combining diacritical marks
           cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E) ||  // Thai
           (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF);
}

std::optional<Vec2> Font::MarkOffset(char32_t target, bool targetIsMark, char32_t mark, float pixelSize, bool bold) {
    Face* face = FaceFor(mark, bold);
    // Anchors are glyph pairs within one font's table, so both characters must resolve to the same
    // face.
    if (face == nullptr || face != FaceFor(target, bold)) return std::nullopt;
    const int markGlyph = stbtt_FindGlyphIndex(&face->info, int(mark));
    const int targetGlyph = stbtt_FindGlyphIndex(&face->info, int(target));
    const auto offset = targetIsMark ? face->marks.MarkToMark(targetGlyph, markGlyph) : face->marks.MarkToBase(targetGlyph, markGlyph);
    if (!offset) return std::nullopt;
    // Anchors are in font units. The size is rounded as in GetGlyph(), so the offset matches the
    // bitmap drawn: 25.6 px scales as 26.
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(std::max(1, int(std::lround(pixelSize)))));
    return Vec2(float(offset->x) * scale, float(offset->y) * scale);
}

// Taken from the first family's regular face whichever face draws the text, so line height does
// not vary with the script. Without a font it is 0.8 of the size, and Descent() -0.2, together one
// em.
float Font::Ascent(float pixelSize) const {
    if (!loaded()) return pixelSize * 0.8f;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces_[0]->info, &asc, &desc, &gap);
    return float(asc) * stbtt_ScaleForMappingEmToPixels(&faces_[0]->info, pixelSize);
}

float Font::Descent(float pixelSize) const {
    if (!loaded()) return -pixelSize * 0.2f;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces_[0]->info, &asc, &desc, &gap);
    return float(desc) * stbtt_ScaleForMappingEmToPixels(&faces_[0]->info, pixelSize);
}

// Follows the same rounding and face choice as GetGlyph(), so measured and drawn widths agree. It
// reads the cache but does not add to it.
float Font::Advance(char32_t cp, float pixelSize, bool bold) {
    const int size = std::max(1, int(std::lround(pixelSize)));
    if (auto it = glyphs_.find(std::make_tuple(cp, size, bold)); it != glyphs_.end()) return it->second.advance;
    Face* face = FaceFor(cp, bold);
    if (face == nullptr && cp != U'\uFFFD' && cp > 0x20) face = FaceFor(U'\u25A1', false);  // as GetGlyph draws it
    if (face == nullptr) return float(size) * 0.5f;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face->info, int(cp), &adv, &lsb);
    return float(adv) * stbtt_ScaleForMappingEmToPixels(&face->info, float(size));
}

// The reference points into the map: adding other glyphs leaves it valid, but a reset of the cache
// ends it, so copy the glyph if it must outlive later calls.
const Glyph& Font::GetGlyph(char32_t cp, float pixelSize, bool bold) {
    const int size = std::max(1, int(std::lround(pixelSize)));
    const auto key = std::make_tuple(cp, size, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    Face* face = FaceFor(cp, bold);
    if (face == nullptr && cp != U'\uFFFD' && cp > 0x20) face = FaceFor(U'\u25A1', false);  // a box for the unknown
    // Cached like any other glyph, so the faces are not searched again; `found` stays false and
    // the quad is empty.
    if (face == nullptr) {
        g.advance = float(size) * 0.5f;
        return glyphs_[key] = g;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(size));
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face->info, int(cp), &adv, &lsb);
    g.advance = float(adv) * scale;
    g.found = true;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetCodepointBitmapBox(&face->info, int(cp), scale, scale, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    // A space has no bitmap, and one too large for a page is not drawn; both keep their advance
    // and an empty quad.
    if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
        // Starts a new row above the tallest glyph of this one, leaving a pixel between. With the
        // cursor at 993 a glyph 30 wide gives 993 + 30 + 1 = 1024 and wraps.
        if (cursorX_ + w + 1 >= kAtlasSize) {
            cursorX_ = 1;
            cursorY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        // Checked after the row wrap, which may have moved the cursor past the page. The cursor
        // restarts at 1, for the new page or the emptied first one.
        if (cursorY_ + h + 1 >= kAtlasSize) {
            cursorX_ = cursorY_ = 1;
            rowHeight_ = 0;
            if (int(pages_.size()) < kMaxPages) {
                AddPage();  // the glyphs already placed stay where they are
            } else {
                // Every page full: start afresh (texts of this frame may show wrong glyphs once).
                Log::Warning("Font: every glyph page is full, starting them afresh");
                ++atlasResets_;
                glyphs_.clear();
                pages_.resize(1);
            }
        }
        std::vector<unsigned char> bitmap(size_t(w) * size_t(h));
        stbtt_MakeCodepointBitmap(&face->info, bitmap.data(), w, h, w, scale, scale, int(cp));
        std::vector<uint8_t> alpha(size_t(w) * size_t(h));
        // stb rows run top-down; the atlas keeps the bottom row first.
        for (int row = 0; row < h; ++row)
            std::copy_n(&bitmap[size_t(h - 1 - row) * size_t(w)], size_t(w), &alpha[size_t(row) * size_t(w)]);
        // Only the last page is filled, since the cursor describes that page alone; the index
        // stored next must be that page's.
        pages_.back()->SetAlpha(cursorX_, cursorY_, w, h, alpha.data());
        g.page = int(pages_.size()) - 1;
        g.x0 = float(ix0);
        g.x1 = float(ix1);
        // stb's box has y pointing down, so the edges swap as they are negated: iy0 = -20 and iy1
        // = 5 become y0 = -5 and y1 = 20.
        g.y0 = float(-iy1);
        g.y1 = float(-iy0);
        g.u0 = float(cursorX_) / kAtlasSize;
        g.u1 = float(cursorX_ + w) / kAtlasSize;
        g.v0 = float(cursorY_) / kAtlasSize;
        g.v1 = float(cursorY_ + h) / kAtlasSize;
        cursorX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
    }
    // Stored last, after any reset above has cleared the map, so the new glyph survives it.
    return glyphs_[key] = g;
}

}  // namespace nl
