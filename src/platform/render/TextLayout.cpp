/*
 * Turns marked-up text into placed glyph quads in three passes over a shared list of lines. The
 * first splits the parsed runs into lines of single characters, the second measures each line and
 * sums up the block, and the third walks down from the block's top and emits the quads. Measuring
 * has to finish first, because vertical alignment needs the total height.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/RichText.h"

namespace nl {
namespace {

struct Item {
    char32_t cp;
    float size;
    Color color;
    bool bold;
    float advance;
};

// Characters next to which a line may break without a space; the ranges also take in kana, Hangul
// and full-width forms.
bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

}  // namespace

TextLayoutResult TextLayout::Layout(std::string_view text, const Rect& box, const TextStyle& style, Font& font) {
    TextLayoutResult out;
    std::vector<std::vector<Item>> lines(1);
    const float wrapWidth = style.wrap ? box.width : 0.0f;
    for (const TextRun& run : RichText::Parse(text, style.fontSize, style.color, style.bold, style.richText)) {
        for (char32_t cp : run.text) {
            if (cp == U'\n') {
                lines.emplace_back();
                continue;
            }
            if (cp == U'\r') continue;
            const Glyph& g = font.GetGlyph(cp, run.size, run.bold);
            Item item{cp, run.size, run.color, run.bold, g.advance};
            auto& line = lines.back();
            float width = 0;
            for (const auto& it : line) width += it.advance;
            // A space never triggers a break, so it may hang past the edge. With a wrap width of
            // 100 and 20 px per character, "aaa bbb" is full at the first b; the second b breaks
            // after the space, giving "aaa" and "bbb".
            if (wrapWidth > 0 && !line.empty() && width + item.advance > wrapWidth && cp != U' ') {
                // Break after the last space or CJK character of the line, else before this one.
                size_t breakAt = line.size();
                for (size_t i = line.size(); i-- > 0;) {
                    if (line[i].cp == U' ' || IsCjk(line[i].cp) || IsCjk(cp)) {
                        breakAt = i + 1;
                        break;
                    }
                }
                std::vector<Item> rest(line.begin() + long(breakAt), line.end());
                line.resize(breakAt);
                while (!line.empty() && line.back().cp == U' ') line.pop_back();
                lines.push_back(std::move(rest));
            }
            // Looked up again, since adding a line may move the vector's contents and leave `line`
            // dangling.
            lines.back().push_back(item);
        }
    }

    struct LineInfo {
        float width = 0, ascent = 0, height = 0;
    };
    std::vector<LineInfo> info;
    for (const auto& line : lines) {
        LineInfo li;
        // An empty line has no items to measure, so the base size gives it its height.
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

    // Relies on the enum listing rows of three: LowerCenter is 7, so column 1 and row 2.
    const int col = int(style.alignment) % 3, row = int(style.alignment) / 3;
    // Y grows upward. In a box from 0 to 100, a 40 px block in the middle row starts at 70 and
    // ends at 30.
    float top = row == 0 ? box.yMax() : row == 1 ? box.y + (box.height + out.height) * 0.5f : box.y + out.height;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float baseline = top - info[l].ascent;
        float pen = col == 0 ? box.x : col == 1 ? box.x + (box.width - info[l].width) * 0.5f : box.xMax() - info[l].width;
        for (const auto& it : lines[l]) {
            const Glyph& g = font.GetGlyph(it.cp, it.size, it.bold);
            // A glyph without a visible area, such as a space, makes no quad but still moves the
            // pen.
            if (g.found && g.x1 > g.x0) {
                out.quads.push_back({Rect{pen + g.x0, baseline + g.y0, g.x1 - g.x0, g.y1 - g.y0}, g.u0, g.v0, g.u1, g.v1, it.color, g.page});
            }
            pen += it.advance;
        }
        top -= info[l].height;
    }
    return out;
}

}  // namespace nl
