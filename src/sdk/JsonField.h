#pragma once
// One field of a server answer read into a C++ value. Whole-number fields take only numbers that
// are whole and fit the field: a plain conversion of 6.7e9 into an int is undefined, so an answer
// with such a number is refused like any other field of the wrong type.

#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Nimbo {

struct JsonField {
    /// `j` into `out`; false (and `out` untouched) when it has the wrong type or does not fit.
    template <class T>
    static bool Get(const nlohmann::json& j, T& out) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            using L = std::numeric_limits<T>;
            if (j.is_number_unsigned()) {
                const auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(L::max())) return false;
                out = static_cast<T>(u);
                return true;
            }
            if (j.is_number_integer()) {
                const auto v = j.get<int64_t>();
                if constexpr (std::is_unsigned_v<T>) {
                    if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max())) return false;
                } else {
                    if (v < static_cast<int64_t>(L::min()) || v > static_cast<int64_t>(L::max())) return false;
                }
                out = static_cast<T>(v);
                return true;
            }
            if (j.is_number_float()) {
                const double d = j.get<double>();
                // 2^63 and beyond do not fit an int64 even though the bound itself is a double
                if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(L::min()) ||
                    d >= std::ldexp(1.0, L::digits))
                    return false;
                out = static_cast<T>(d);
                return true;
            }
            return false;
        } else {
            try {
                out = j.get<T>();
                return true;
            } catch (const nlohmann::json::exception&) {
                return false;
            }
        }
    }

    /// The field `key` of object `j` into `out`: true when it is absent or null (`out` keeps its
    /// default) or read; false when it is there but of the wrong type or out of range.
    template <class T>
    static bool Read(const nlohmann::json& j, const char* key, T& out) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return true;
        return Get(*it, out);
    }
};

}  // namespace Nimbo
