#pragma once
// Whole numbers for saved records and configuration: additions that stop at the ends of int, and
// JSON numbers converted to int without overflow.

#include <climits>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace nl {

struct SafeInt {
    /// `v` clamped into int.
    static constexpr int Saturate(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }
    /// a + b, stopping at INT_MAX / INT_MIN instead of wrapping.
    static constexpr int Add(int a, int b) { return Saturate(int64_t(a) + int64_t(b)); }
    /// a − b, stopping at INT_MAX / INT_MIN instead of wrapping.
    static constexpr int Sub(int a, int b) { return Saturate(int64_t(a) - int64_t(b)); }

    /// Reads a JSON number as an int: whole numbers beyond int are clamped, fractions are cut
    /// toward zero. Sets `changed` when the stored value was not an int as it stands. False when
    /// `j` is not a number or not finite (nothing is written then).
    template <class Json = nlohmann::json>
    static bool FromJson(const Json& j, int& out, bool& changed) {
        if (j.is_number_unsigned()) {
            const uint64_t u = j.template get<uint64_t>();
            out = u > uint64_t(INT_MAX) ? INT_MAX : int(u);
            changed = u > uint64_t(INT_MAX);
            return true;
        }
        if (j.is_number_integer()) {
            const int64_t v = j.template get<int64_t>();
            out = Saturate(v);
            changed = out != v;
            return true;
        }
        if (j.is_number_float()) {
            const double d = j.template get<double>();
            if (!std::isfinite(d)) return false;
            const double t = std::trunc(d);
            out = t >= double(INT_MAX) ? INT_MAX : t <= double(INT_MIN) ? INT_MIN : int(t);
            changed = double(out) != d;
            return true;
        }
        return false;
    }
};

}  // namespace nl
