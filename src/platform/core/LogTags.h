#pragma once
// The rich-text tags that log texts carry (<color=#0099bc>, <color=red>, <b>, <i>, <size=30> and
// their closing tags): shown as terminal colours and weights on a terminal, left out of files and
// pipes. Anything else in angle brackets is text and stays as it stands.

#include <string>
#include <string_view>

namespace nl {

class LogTags {
public:
    /// The text without its tags.
    static std::string Strip(std::string_view text);
    /// Appends the text without its tags to `out` (a reused buffer keeps its memory).
    static void StripInto(std::string_view text, std::string& out);
    /// The text with its tags as ANSI escape sequences: colours as 24-bit (`trueColour`) or
    /// 256-colour foregrounds, <b> bold, <i> italic; a closing tag goes back to what was in
    /// force before its opening tag, and a text that changed anything ends with a reset.
    static std::string ToAnsi(std::string_view text, bool trueColour = true);
    /// Appends the ANSI form to `out`.
    static void ToAnsiInto(std::string_view text, bool trueColour, std::string& out);
};

}  // namespace nl
