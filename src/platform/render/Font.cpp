#include "platform/render/Font.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"

namespace nl {

namespace {
constexpr int kAtlasSize = 1024;

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::string bytes, error;
    if (!ContentFiles::Read(path, bytes, error)) return {};
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}
}  // namespace

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    std::string path;    // a fallback's file, read the first time a glyph is looked for in it
    bool opened = true;
    bool Open(const std::string& path) {
        data = ReadFile(path);
        if (data.empty()) return false;
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        ok = offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
        return ok;
    }
};

Font::Font() { AddPage(); }

void Font::AddPage() {
    auto page = std::make_shared<Texture>(kAtlasSize, kAtlasSize);
    page->name = "FontAtlas" + std::to_string(pages_.size());
    std::vector<uint8_t> clear(size_t(kAtlasSize) * kAtlasSize * 4, 0);
    for (size_t i = 0; i < clear.size(); i += 4) clear[i] = clear[i + 1] = clear[i + 2] = 255;
    page->SetPixels(0, 0, kAtlasSize, kAtlasSize, clear.data());
    pages_.push_back(std::move(page));
}

const std::shared_ptr<Texture>& Font::page(int index) const {
    return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)] : pages_.front();
}
Font::~Font() = default;

Font& Font::Default() {
    static Font font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::vector<std::string> dirs;
        if (const char* env = std::getenv("NL_FONT_DIR")) dirs.emplace_back(env);
        if (const char* src = std::getenv("NL_SOURCE_DIR")) dirs.push_back(std::string(src) + "/content/Fonts");
        dirs.emplace_back("content/Fonts");
        dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
        dirs.emplace_back("/usr/share/fonts/truetype/wqy");
        auto find = [&](const char* file) -> std::string {
            for (const auto& d : dirs) {
                const std::string p = d + "/" + file;
                if (ContentFiles::Exists(p)) return p;
            }
            return {};
        };
        const std::string cjk = find("wqy-microhei.ttc");
        if (!font.Load(find("DejaVuSans.ttf"), find("DejaVuSans-Bold.ttf"), cjk.empty() ? std::vector<std::string>{} : std::vector<std::string>{cjk}))
            Log::Error("Font: DejaVuSans.ttf not found (set NL_FONT_DIR); texts will not be drawn");
        else if (cjk.empty())
            Log::Warning("Font: wqy-microhei.ttc not found; Chinese and Japanese texts will show boxes");
    }
    return font;
}

bool Font::Load(const std::string& regular, const std::string& bold, const std::vector<std::string>& fallbacks) {
    faces_.clear();
    glyphs_.clear();
    auto open = [](const std::string& path) {
        auto f = std::make_unique<Face>();
        if (!path.empty() && !f->Open(path)) Log::Warning("Font: cannot read font file \"" + path + "\"");
        return f;
    };
    faces_.push_back(open(regular));
    faces_.push_back(open(bold));
    // The fallbacks (the CJK face is 10 MB in memory) wait until a glyph the faces above lack is
    // asked for: most languages never need them.
    for (const auto& p : fallbacks) {
        auto f = std::make_unique<Face>();
        f->path = p;
        f->opened = p.empty();
        faces_.push_back(std::move(f));
    }
    return faces_[0]->ok;
}

bool Font::loaded() const { return !faces_.empty() && faces_[0]->ok; }

Font::Face* Font::FaceFor(char32_t cp, bool bold) {
    if (!loaded()) return nullptr;
    if (bold && faces_[1]->ok && stbtt_FindGlyphIndex(&faces_[1]->info, int(cp)) != 0) return faces_[1].get();
    if (stbtt_FindGlyphIndex(&faces_[0]->info, int(cp)) != 0) return faces_[0].get();
    for (size_t i = 2; i < faces_.size(); ++i) {
        Face& f = *faces_[i];
        if (!f.opened) {
            f.opened = true;
            if (!f.Open(f.path)) Log::Warning("Font: cannot read font file \"" + f.path + "\"");
        }
        if (faces_[i]->ok && stbtt_FindGlyphIndex(&faces_[i]->info, int(cp)) != 0) return faces_[i].get();
    }
    return nullptr;
}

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

const Glyph& Font::GetGlyph(char32_t cp, float pixelSize, bool bold) {
    const int size = std::max(1, int(std::lround(pixelSize)));
    const auto key = std::make_tuple(cp, size, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    Face* face = FaceFor(cp, bold);
    if (face == nullptr && cp != U'\uFFFD' && cp > 0x20) face = FaceFor(U'\u25A1', false);  // a box for the unknown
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
    if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
        if (cursorX_ + w + 1 >= kAtlasSize) {
            cursorX_ = 1;
            cursorY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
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
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (int row = 0; row < h; ++row) {
            // stb rows run top-down; the atlas keeps the bottom row first.
            const unsigned char* src = &bitmap[size_t(h - 1 - row) * size_t(w)];
            for (int col = 0; col < w; ++col) {
                uint8_t* p = &rgba[(size_t(row) * size_t(w) + size_t(col)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = src[col];
            }
        }
        pages_.back()->SetPixels(cursorX_, cursorY_, w, h, rgba.data());
        g.page = int(pages_.size()) - 1;
        g.x0 = float(ix0);
        g.x1 = float(ix1);
        g.y0 = float(-iy1);
        g.y1 = float(-iy0);
        g.u0 = float(cursorX_) / kAtlasSize;
        g.u1 = float(cursorX_ + w) / kAtlasSize;
        g.v0 = float(cursorY_) / kAtlasSize;
        g.v1 = float(cursorY_ + h) / kAtlasSize;
        cursorX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
    }
    return glyphs_[key] = g;
}

}  // namespace nl
