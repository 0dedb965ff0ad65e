#pragma once
// Numbers of the track and car recipes, read with their range: a value outside it, or one that is
// not a finite number, is refused naming the recipe field.

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace nl {

class RecipeNumber {
public:
    /// The number at `j`[`key`] (or `fallback` when absent), which must lie in [lo, hi]; throws
    /// std::runtime_error("<place>.<key>: ...") otherwise.
    static float Get(const nlohmann::json& j, const char* key, float fallback, double lo, double hi, const std::string& place) {
        auto it = j.find(key);
        if (it == j.end()) return Check(fallback, lo, hi, place + "." + key);
        if (!it->is_number()) throw std::runtime_error(place + "." + key + ": expected a number");
        return Check(it->get<double>(), lo, hi, place + "." + key);
    }
    /// As Get, for whole numbers.
    static int GetInt(const nlohmann::json& j, const char* key, int fallback, int lo, int hi, const std::string& place) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number_integer() && !it->is_number_unsigned())
            throw std::runtime_error(place + "." + key + ": expected a whole number");
        const double v = it->get<double>();
        if (!(v >= lo && v <= hi))
            throw std::runtime_error(place + "." + key + ": " + it->dump() + " is outside " + Text(lo) + " .. " + Text(hi));
        return int(v);
    }
    /// A colour text "#RRGGBB" or "#RRGGBBAA".
    static bool IsColour(const std::string& s) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        return true;
    }

private:
    static float Check(double v, double lo, double hi, const std::string& place) {
        if (!std::isfinite(v) || v < lo || v > hi)
            throw std::runtime_error(place + ": " + (std::isfinite(v) ? Text(v) : std::string("not finite")) + " is outside " +
                                     Text(lo) + " .. " + Text(hi));
        return float(v);
    }
    static std::string Text(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};

}  // namespace nl
