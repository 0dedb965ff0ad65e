#pragma once
// Text helpers of the SDK's log lines: "{0} {1}" placeholders filled with values as text.

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Nimbo {

class SdkText {
public:
    /// A value as log text: numbers in shortest form ("1.5", "0"), booleans "True"/"False".
    template <class T>
    static std::string Of(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<T>) {
            std::ostringstream s;
            s << v;
            return s.str();
        } else {
            return std::string(v);
        }
    }
    /// Replaces "{i}" by the i-th argument; unknown indices stay as written.
    static std::string Format(std::string_view format, std::initializer_list<std::string> args);
};

}  // namespace Nimbo
