/*
 * Turns marked-up UTF-8 into runs of code points sharing one size, colour and weight, and can turn
 * it back into plain UTF-8. Parse cuts the text at angle brackets and offers each candidate tag to
 * ApplyTag, which changes the style stacks; text between tags is decoded and takes the style on
 * top at that moment. StripTags goes through Parse as well, so both agree on what counts as a tag.
 * The stacks live only for one Parse call.
 */
#include "platform/render/RichText.h"

#include <charconv>
#include <cstdint>

#include "platform/core/FloatChars.h"

namespace nl {

std::u32string RichText::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = uint8_t(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one. For C3 A9, C3 >> 5 is 6, so two bytes are read, and 0x03 shifted by 6 and joined
        // with 0x29 gives U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = uint8_t(s[i + size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a valid character right behind it survives: C3 41
            // gives U+FFFD, then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

bool RichText::ParseColor(std::string_view v, Color& out) {
    // Quotes come off only as a pair; the size test stops a lone quote from counting as both ends.
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named names[] = {{"red", Color(1, 0, 0)},          {"green", Color(0, 0.5f, 0)},
                                  {"blue", Color(0, 0, 1)},         {"white", Color(1, 1, 1)},
                                  {"black", Color(0, 0, 0)},        {"yellow", Color(1, 0.92f, 0.016f)},
                                  {"orange", Color(1, 0.65f, 0)},   {"grey", Color(0.5f, 0.5f, 0.5f)},
                                  {"gray", Color(0.5f, 0.5f, 0.5f)}};
    for (const auto& n : names) {
        if (v == n.name) {
            out = n.color;
            return true;
        }
    }
    // Must precede the read of v[0], since an empty value gets this far.
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    uint32_t value = 0;
    auto [p, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
    // Parsing stops at the first character that is not a hex digit, so without the end check
    // "#12345G" would pass.
    if (ec != std::errc() || p != v.data() + v.size()) return false;
    // Six digits get an opaque alpha byte so both forms unpack alike: #FF8000 becomes 0xFF8000FF,
    // that is 255, 128, 0, 255.
    if (v.size() == 7) value = (value << 8) | 0xFF;
    out = Color::FromBytes(int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    return true;
}

namespace {

struct Style {
    float size;
    Color color;
    bool bold;
};

// Applies the tag `tag` (without the angle brackets) to the style stacks; false when unknown.
bool ApplyTag(std::string_view tag, std::vector<float>& sizes, std::vector<Color>& colors, int& boldDepth, float sizeScale) {
    if (tag == "b") {
        ++boldDepth;
        return true;
    }
    if (tag == "/b") {
        if (boldDepth > 0) --boldDepth;
        return true;
    }
    if (tag == "/size") {
        // The base size is never popped, so a stray closing tag is swallowed without effect and
        // sizes.back() stays valid for Parse.
        if (sizes.size() > 1) sizes.pop_back();
        return true;
    }
    if (tag == "/color") {
        if (colors.size() > 1) colors.pop_back();
        return true;
    }
    if (tag.starts_with("size=")) {
        std::string_view v = tag.substr(5);
        float size = 0;
        auto [p, ec] = FloatFromChars(v.data(), v.data() + v.size(), size);
        if (ec != std::errc() || size <= 0) return false;
        // Only "px" may follow the number. With a sizeScale of 2, both "24" and "24px" push 48.
        if (p != v.data() + v.size() && std::string_view(p, size_t(v.data() + v.size() - p)) != "px") return false;
        sizes.push_back(size * sizeScale);
        return true;
    }
    if (tag.starts_with("color=")) {
        Color c;
        if (!RichText::ParseColor(tag.substr(6), c)) return false;
        colors.push_back(c);
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, float baseSize, const Color& baseColor, bool baseBold,
                                     bool rich, float sizeScale) {
    std::vector<TextRun> runs;
    std::vector<float> sizes{baseSize};
    std::vector<Color> colors{baseColor};
    int boldDepth = 0;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const bool bold = baseBold || boldDepth > 0;
        // A run starts only when the style really differs from the last one, so "a<b></b>c" stays
        // a single run, and a literal "<" joins the text around it.
        if (runs.empty() || runs.back().size != sizes.back() || !(runs.back().color == colors.back()) ||
            runs.back().bold != bold)
            runs.push_back(TextRun{{}, sizes.back(), colors.back(), bold});
        runs.back().text += DecodeUtf8(piece);
    };
    if (!rich) {
        append(text);
        return runs;
    }
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, open - i));
        const size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            append(text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        if (ApplyTag(tag, sizes, colors, boldDepth, sizeScale)) {
            i = close + 1;
        } else {
            // Only the bracket is kept as text and the scan resumes right after it, because a real
            // tag may start before the ">" just found. In "1 < 2 <b>x</b>" the first candidate is
            // " 2 <b"; it is refused, and the next pass finds <b>.
            append(text.substr(open, 1));
            i = open + 1;
        }
    }
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const auto& run : Parse(text, 1, Color::White(), false)) {
        // The size and colour given to Parse are placeholders, as only the text of the runs is
        // used. Invalid input bytes come out as an encoded U+FFFD.
        for (char32_t cp : run.text) AppendUtf8(out, cp);
    }
    return out;
}

// Inverse of DecodeUtf8 for one code point: the lead byte carries the length and top bits, each
// later byte six more. U+20AC becomes E2 82 AC.
void RichText::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

}  // namespace nl
