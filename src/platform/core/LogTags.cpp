/*
 * Recognises a small set of rich-text tags in a log text and either drops them or turns them into
 * terminal escape codes. Both conversions scan the text once from left to right and ask ReadTag at
 * each '<'; whatever it does not recognise is copied as ordinary text. For the terminal, open tags
 * are tracked in two counters and a stack of colours, and the full style is written again after
 * each tag that changes it. The Into forms append to the caller's buffer without clearing it.
 */
#include "platform/core/LogTags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace nl {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Names must be in lower case, because the comparison lowers only the text it is given.
struct NamedColour {
    std::string_view name;
    Rgb rgb;
};

// The colour names rich text knows.
constexpr std::array<NamedColour, 22> kNames = {{
    {"aqua", {0, 255, 255}},      {"black", {0, 0, 0}},         {"blue", {0, 0, 255}},
    {"brown", {165, 42, 42}},     {"cyan", {0, 255, 255}},      {"darkblue", {0, 0, 160}},
    {"fuchsia", {255, 0, 255}},   {"green", {0, 128, 0}},       {"grey", {128, 128, 128}},
    {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},      {"magenta", {255, 0, 255}},
    {"maroon", {128, 0, 0}},      {"navy", {0, 0, 128}},        {"olive", {128, 128, 0}},
    {"orange", {255, 165, 0}},    {"purple", {128, 0, 128}},    {"red", {255, 0, 0}},
    {"silver", {192, 192, 192}},  {"teal", {0, 128, 128}},      {"white", {255, 255, 255}},
    {"yellow", {255, 255, 0}},
}};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RGB", "#RRGGBB", "#RRGGBBAA" (alpha ignored) or a colour name, quoted or not.
std::optional<Rgb> ParseColour(std::string_view v) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        // All digits are checked first, so the sums below never see the -1 that Hex returns for
        // other characters.
        for (char c : v)
            if (Hex(c) < 0) return std::nullopt;
        // Times 17 doubles the digit: "f" becomes 15 * 17 = 255, the same as "ff".
        if (v.size() == 3) return Rgb{Hex(v[0]) * 17, Hex(v[1]) * 17, Hex(v[2]) * 17};
        if (v.size() == 6 || v.size() == 8)
            return Rgb{Hex(v[0]) * 16 + Hex(v[1]), Hex(v[2]) * 16 + Hex(v[3]), Hex(v[4]) * 16 + Hex(v[5])};
        return std::nullopt;
    }
    auto sameName = [v](std::string_view name) {
        if (name.size() != v.size()) return false;
        // The cast matters for bytes above 127, since tolower is undefined for negative values
        // other than EOF.
        for (size_t i = 0; i < v.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(v[i])) != name[i]) return false;
        return true;
    };
    for (const auto& n : kNames)
        if (sameName(n.name)) return n.rgb;
    return std::nullopt;
}

enum class TagKind { Colour, Bold, Italic, Size };

// The kind has no default; ReadTag sets it on each path that returns a tag.
struct Tag {
    TagKind kind;
    bool closing = false;
    std::optional<Rgb> colour;  // an opening colour tag's colour (none: a colour we cannot show)
    size_t length = 0;          // characters of the tag, brackets included
};

// The tag starting at text[0] ('<'), if it is one of ours.
std::optional<Tag> ReadTag(std::string_view text) {
    const size_t end = text.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    // For "<b>" the bracket is at 2, so the body is "b" and the length 3. In "a < b > c" the body
    // is " b " with its spaces, which matches no name and stays text.
    std::string_view body = text.substr(1, end - 1);
    Tag tag;
    tag.length = end + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const size_t eq = body.find('=');
    // Without '=' the position is npos and the name is the whole body. Names are case-sensitive,
    // so "<B>" is not a tag.
    const std::string_view name = body.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    if (name == "color") {
        tag.kind = TagKind::Colour;
        if (tag.closing != !hasValue) return std::nullopt;  // <color=…> and </color>
        // A value that cannot be parsed still yields a tag, only without a colour, so it is
        // removed from the output like the others.
        if (hasValue) tag.colour = ParseColour(body.substr(eq + 1));
    } else if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing != !hasValue) return std::nullopt;
    } else if (name == "b" || name == "i") {
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        if (hasValue) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return tag;
}

// The 256-colour palette entry nearest to a colour (the 6×6×6 cube or the grey ramp).
int Palette256(const Rgb& c) {
    // Picks the nearest of the six cube steps; the limits are midpoints, 48 between 0 and 95 and
    // 115 between 95 and 135. From there the steps are 40 apart: 165 gives (165 - 35) / 40 = 3,
    // which is 175.
    auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    const int r = level(c.r), g = level(c.g), b = level(c.b);
    static constexpr int kSteps[6] = {0, 95, 135, 175, 215, 255};
    const int cubeDist = (kSteps[r] - c.r) * (kSteps[r] - c.r) + (kSteps[g] - c.g) * (kSteps[g] - c.g) +
                         (kSteps[b] - c.b) * (kSteps[b] - c.b);
    const int grey = (c.r + c.g + c.b) / 3;
    // The ramp has 24 greys from 8 to 238, ten apart; values outside are clamped to its ends.
    const int greyIndex = grey > 238 ? 23 : grey < 8 ? 0 : (grey - 8) / 10;
    const int greyValue = 8 + greyIndex * 10;
    const int greyDist = (greyValue - c.r) * (greyValue - c.r) + (greyValue - c.g) * (greyValue - c.g) +
                         (greyValue - c.b) * (greyValue - c.b);
    // A tie goes to the cube. For 128, 128, 128 the cube offers 135 at distance 147, while grey
    // index 12 is exactly 128, so the result is 244.
    return greyDist < cubeDist ? 232 + greyIndex : 16 + 36 * r + 6 * g + b;
}

}  // namespace

std::string LogTags::Strip(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    StripInto(text, out);
    return out;
}

void LogTags::StripInto(std::string_view text, std::string& out) {
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<')
            if (auto tag = ReadTag(text.substr(i))) {
                i += tag->length;
                continue;
            }
        // Only the one character is copied, so a tag right behind a stray '<' is still seen:
        // "<<b>" leaves "<".
        out += text[i++];
    }
}

std::string LogTags::ToAnsi(std::string_view text, bool trueColour) {
    std::string out;
    out.reserve(text.size() + 32);
    ToAnsiInto(text, trueColour, out);
    return out;
}

void LogTags::ToAnsiInto(std::string_view text, bool trueColour, std::string& out) {
    // Open colour tags, innermost last; kept per thread so that a line allocates nothing.
    thread_local std::vector<std::optional<Rgb>> colours;
    // A line may end with tags still open, and their colours would otherwise leak into the next
    // call on this thread.
    colours.clear();
    int bold = 0, italic = 0;
    bool styled = false;
    auto emitState = [&] {
        // Starts from a reset and adds what is still open, so no codes for switching a style off
        // are needed. After "<b><color=red>x</color>" the parameters are 0;1, which is bold
        // without a colour.
        out += "\x1b[0";
        if (bold > 0) out += ";1";
        if (italic > 0) out += ";3";
        // The innermost colour we can show.
        for (auto it = colours.rbegin(); it != colours.rend(); ++it) {
            if (!*it) continue;
            // The longest code, ";38;2;255;255;255", takes 17 characters and the terminator.
            char code[24];
            if (trueColour)
                std::snprintf(code, sizeof code, ";38;2;%d;%d;%d", (*it)->r, (*it)->g, (*it)->b);
            else
                std::snprintf(code, sizeof code, ";38;5;%d", Palette256(**it));
            out += code;
            break;
        }
        out += 'm';
        styled = true;
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<')
            if (auto tag = ReadTag(text.substr(i))) {
                i += tag->length;
                switch (tag->kind) {
                    case TagKind::Colour:
                        // An unknown colour is pushed as an empty entry, so that its closing tag
                        // removes that entry and not the colour around it. A closing tag with
                        // nothing open is ignored.
                        if (!tag->closing)
                            colours.push_back(tag->colour);
                        else if (!colours.empty())
                            colours.pop_back();
                        break;
                    // Kept at zero or above, so a stray "</b>" does not cancel a later "<b>".
                    // Counting lets nested bold tags end only with the outermost one.
                    case TagKind::Bold: bold = std::max(0, bold + (tag->closing ? -1 : 1)); break;
                    case TagKind::Italic: italic = std::max(0, italic + (tag->closing ? -1 : 1)); break;
                    // Continues the outer loop, past emitState; the index has already moved beyond
                    // the tag.
                    case TagKind::Size: continue;  // a terminal has one size
                }
                emitState();
                continue;
            }
        out += text[i++];
    }
    // Ends the styling even when tags were left open, so it cannot run into later output. Text
    // that produced no codes gets no reset.
    if (styled) out += "\x1b[0m";
}

}  // namespace nl
