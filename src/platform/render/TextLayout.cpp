#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/RichText.h"

namespace nl {
namespace {

/// A glyph of a line. A mark that the font attaches sits at an offset from the glyph it attaches
/// to (`target`, an index in the line) and takes no room of its own.
struct Item {
    char32_t cp;
    float size;
    Color color;
    bool bold;
    float advance;
    int target = -1;
    Vec2 offset{0};
};

constexpr char32_t kZeroWidthSpace = U'\u200B';

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}
bool IsThaiToneMark(char32_t cp) { return cp >= 0x0E48 && cp <= 0x0E4B; }

/// Thai's SARA AM is a nikhahit over the consonant and a SARA AA after it; a tone mark written
/// before it goes above the nikhahit. Fonts place the two parts by their anchors.
std::u32string SplitSaraAm(const std::u32string& in) {
    if (in.find(U'\u0E33') == std::u32string::npos) return in;
    std::u32string out;
    for (char32_t cp : in) {
        if (cp != U'\u0E33') {
            out += cp;
            continue;
        }
        size_t at = out.size();
        while (at > 0 && IsThaiToneMark(out[at - 1])) --at;
        out.insert(at, 1, U'\u0E4D');
        out += U'\u0E32';
    }
    return out;
}

/// Offsets the mark `item` from the glyph it sits on: the mark before it when the font stacks the
/// two, else the base glyph before its marks.
void AttachMark(Item& item, const std::vector<Item>& line, Font& font) {
    int base = int(line.size()) - 1;
    while (base >= 0 && Font::IsMark(line[size_t(base)].cp)) --base;
    if (base < 0) return;
    const int previous = int(line.size()) - 1;
    if (previous > base) {
        if (auto o = font.MarkOffset(line[size_t(previous)].cp, true, item.cp, item.size, item.bold)) {
            item.target = previous;
            item.offset = line[size_t(previous)].offset + *o;
            item.advance = 0;
            return;
        }
    }
    if (auto o = font.MarkOffset(line[size_t(base)].cp, false, item.cp, item.size, item.bold)) {
        item.target = base;
        item.offset = line[size_t(base)].offset + *o;
        item.advance = 0;
    }
}

}  // namespace

TextLayoutResult TextLayout::Layout(std::string_view text, const Rect& box, const TextStyle& style, Font& font) {
    return Run(text, box, style, font, true);
}

TextLayoutResult TextLayout::Measure(std::string_view text, float wrapWidth, const TextStyle& style, Font& font) {
    TextStyle s = style;
    s.wrap = wrapWidth > 0;
    return Run(text, Rect{0, 0, wrapWidth, 0}, s, font, false);
}

TextLayoutResult TextLayout::Run(std::string_view text, const Rect& box, const TextStyle& style, Font& font, bool place) {
    TextLayoutResult out;
    std::vector<std::vector<Item>> lines(1);
    const float wrapWidth = style.wrap ? box.width : 0.0f;
    for (const TextRun& run : RichText::Parse(text, style.fontSize, style.color, style.bold, style.richText, style.tagScale)) {
        for (char32_t cp : SplitSaraAm(run.text)) {
            if (cp == U'\n') {
                lines.emplace_back();
                continue;
            }
            if (cp == U'\r') continue;
            const bool invisible = cp == kZeroWidthSpace;
            const float advance = invisible ? 0.0f : place ? font.GetGlyph(cp, run.size, run.bold).advance : font.Advance(cp, run.size, run.bold);
            Item item{cp, run.size, run.color, run.bold, advance};
            auto& line = lines.back();
            if (Font::IsMark(cp)) {
                // A mark stays with its base: never a line break before it.
                AttachMark(item, line, font);
                line.push_back(item);
                continue;
            }
            float width = 0;
            for (const auto& it : line) width += it.advance;
            if (wrapWidth > 0 && !line.empty() && width + item.advance > wrapWidth && cp != U' ' && !invisible) {
                // Break after the last space, zero-width space or CJK character of the line, else
                // before this glyph (never between a glyph and its marks).
                size_t breakAt = line.size();
                for (size_t i = line.size(); i-- > 0;) {
                    if (line[i].cp == U' ' || line[i].cp == kZeroWidthSpace || IsCjk(line[i].cp) || (IsCjk(cp) && i + 1 == line.size())) {
                        breakAt = i + 1;
                        break;
                    }
                }
                std::vector<Item> rest(line.begin() + long(breakAt), line.end());
                line.resize(breakAt);
                while (!line.empty() && (line.back().cp == U' ' || line.back().cp == kZeroWidthSpace)) line.pop_back();
                for (Item& it : rest) it.target = it.target < 0 ? -1 : it.target - int(breakAt);
                lines.push_back(std::move(rest));
            }
            lines.back().push_back(item);
        }
    }

    struct LineInfo {
        float width = 0, ascent = 0, height = 0;
    };
    std::vector<LineInfo> info;
    for (const auto& line : lines) {
        LineInfo li;
        float maxSize = line.empty() ? style.fontSize : 0;
        for (const auto& it : line) {
            li.width += it.advance;
            maxSize = std::max(maxSize, it.size);
        }
        li.ascent = font.Ascent(maxSize);
        li.height = (font.Ascent(maxSize) - font.Descent(maxSize)) * style.lineSpacing;
        out.width = std::max(out.width, li.width);
        out.height += li.height;
        info.push_back(li);
    }
    out.lineCount = int(lines.size());
    if (!place) return out;

    const int col = int(style.alignment) % 3, row = int(style.alignment) / 3;
    float top = row == 0 ? box.yMax() : row == 1 ? box.y + (box.height + out.height) * 0.5f : box.y + out.height;
    std::vector<float> pens;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float baseline = top - info[l].ascent;
        float pen = col == 0 ? box.x : col == 1 ? box.x + (box.width - info[l].width) * 0.5f : box.xMax() - info[l].width;
        pens.clear();
        for (const auto& it : lines[l]) {
            // An attached mark sits on its base's pen; its offset already adds up the chain.
            size_t root = pens.size();
            if (it.target >= 0) {
                root = size_t(it.target);
                while (lines[l][root].target >= 0) root = size_t(lines[l][root].target);
            }
            const float x = it.target >= 0 ? pens[root] + it.offset.x : pen;
            const float y = baseline + (it.target >= 0 ? it.offset.y : 0.0f);
            pens.push_back(pen);
            if (it.cp != kZeroWidthSpace) {
                const Glyph& g = font.GetGlyph(it.cp, it.size, it.bold);
                if (g.found && g.x1 > g.x0) {
                    out.quads.push_back({Rect{x + g.x0, y + g.y0, g.x1 - g.x0, g.y1 - g.y0}, g.u0, g.v0, g.u1, g.v1, it.color, g.page});
                }
            }
            pen += it.advance;
        }
        top -= info[l].height;
    }
    return out;
}

}  // namespace nl
