/*
 * Fills numbered placeholders in one left-to-right pass, so braces that arrive inside an argument
 * are never expanded themselves.
 */
#include "sdk/SdkText.h"

#include <vector>

namespace Nimbo {

std::string SdkText::Format(std::string_view format, std::initializer_list<std::string> args) {
    std::vector<std::string> list(args);
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            // An empty "{}" fails this test and is copied as written, like a "{" that has no "}"
            // after it.
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (numeric) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < list.size()) {
                        out += list[index];
                        // The loop's ++i then steps past the brace: with the single argument "a",
                        // "{0}-{1}" becomes "a-{1}".
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace Nimbo
