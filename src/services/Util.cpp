/*
 * Gathers stateless helpers for random picks, number and money texts, parsing, dates, scene
 * objects and angles. The random functions draw from one shared generator, mostly through
 * RandomRange, so a draw in one of them moves the sequence the others see. Text formatting goes
 * through a few private helpers: GroupDigits places thousands separators for the money functions
 * and for the format specifiers, and ParseInt is the strict integer reader behind array, date and
 * placeholder parsing. Bad input generally gives a neutral result such as 0, white, null or the
 * unchanged text, often with a logged warning, instead of an exception.
 */
#include "services/Util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/FloatChars.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Sprite.h"

namespace nl {
namespace {

// The generator is created on first use with a seed from random_device and then lives for the run.
// SetRandomSeed reseeds this same object, which makes the draws that follow repeatable.
std::mt19937& Generator() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // The second search cannot fail here, because the check above proved that at least one
    // character is not blank.
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// An integer with optional sign and surrounding blanks; false on anything else or overflow.
bool ParseInt(std::string_view text, int& value) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12x" stops after 12 and returns false, although
    // value has already been written.
    return ec == std::errc() && end == text.data() + text.size();
}

// Groups a run of digits with "," every `interval` digits, counting from the right.
std::string GroupDigits(std::string_view digits, int interval) {
    if (interval <= 0) return std::string(digits);
    std::string result;
    int i = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++i) {
        // The comma goes in only when another digit follows on its left, so "1234567" with
        // interval 3 becomes "1,234,567" while "123" gets no leading comma.
        if (i > 0 && i % interval == 0) result.insert(result.begin(), ',');
        result.insert(result.begin(), *it);
    }
    return result;
}

// Rounds the shortest decimal text of `num` to `digit` decimals: ties (a 5 with nothing after it)
// go to the even neighbour, everything else to the nearest.
template <class F>
F RoundDecimal(int digit, F num) {
    if (!std::isfinite(num)) return num;
    digit = std::clamp(digit, 0, 15);
    char buffer[512];
    // Rounding works on the decimal text and not on the binary value. The double 2.675 reads as
    // "2.675" and rounds to 2.68 at two decimals, even though its stored value lies slightly below
    // the tie.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, num, std::chars_format::fixed);
    if (ec != std::errc()) return num;
    std::string text(buffer, end);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.erase(0, 1);
    const size_t point = text.find('.');
    // A number that already has no more than digit decimals is returned untouched, which also
    // guarantees that the character read as next exists.
    if (point == std::string::npos || text.size() - point - 1 <= static_cast<size_t>(digit)) return num;

    // The kept digits are joined without the point so that a carry can run through both parts; the
    // point is put back at the end.
    std::string kept = text.substr(0, point) + text.substr(point + 1, static_cast<size_t>(digit));
    const char next = text[point + 1 + static_cast<size_t>(digit)];
    const std::string_view rest = std::string_view(text).substr(point + 2 + static_cast<size_t>(digit));
    bool up = next > '5';
    if (next == '5') {
        const bool tie = rest.find_first_not_of('0') == std::string_view::npos;
        // On an exact tie only an odd last digit moves up: at zero decimals 2.5 stays 2 and 3.5
        // becomes 4.
        up = !tie || (kept.back() - '0') % 2 == 1;
    }
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        // Trailing nines turn to zero and the carry moves left. For 9.99 at one decimal the kept
        // "99" becomes "00", gains a leading 1 to give "100", and reads "10.0" once the point is
        // back.
        for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[static_cast<size_t>(i)];
    }
    if (digit > 0) kept.insert(kept.size() - static_cast<size_t>(digit), ".");
    F value{};
    nl::FloatFromChars(kept.data(), kept.data() + kept.size(), value);
    return negative ? -value : value;
}

// Two is a minimum width: 5 gives "05", while 123 keeps its three digits.
std::string Pad2(long long v) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld", v);
    return text;
}

std::string ShortestText(double v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

// A float needs its own overload, because widening it to double first would print 0.1f as
// 0.10000000149011612 instead of 0.1.
std::string ShortestText(float v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

// One "{index[:spec]}" of StringFormat.
std::string FormatOne(const Util::FormatArg& arg, std::string_view spec) {
    auto asDouble = [&]() -> double {
        if (auto* i = std::get_if<long long>(&arg)) return static_cast<double>(*i);
        if (auto* d = std::get_if<double>(&arg)) return *d;
        if (auto* f = std::get_if<float>(&arg)) return *f;
        return 0;
    };
    // Specifiers apply to numbers only; a string or bool argument ignores its specifier and is
    // written as plain text by the lines at the end.
    const bool numeric = !std::holds_alternative<std::string>(arg) && !std::holds_alternative<bool>(arg);
    if (!spec.empty() && numeric) {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(spec.front())));
        int width = 0;
        // A lone letter is valid and keeps width at 0, while a letter followed by something other
        // than an integer is not, so such a specifier falls through to the plain text.
        const bool hasWidth = ParseInt(spec.substr(1), width) || spec.size() == 1;
        if (kind == 'D' && hasWidth && std::holds_alternative<long long>(arg)) {
            const long long v = std::get<long long>(arg);
            char text[64];
            // The printf width counts the minus sign, so negative values get one more place: -5
            // with D3 gives "-005".
            std::snprintf(text, sizeof text, "%0*lld", std::max(width, 1) + (v < 0 ? 1 : 0), v);
            return text;
        }
        if ((kind == 'F' || kind == 'N') && hasWidth) {
            if (spec.size() == 1) width = 2;
            char text[512];
            const double v = asDouble();
            // The magnitude is formatted alone and the sign is added afterwards, so grouping sees
            // digits only and a value that rounds to zero shows no minus: -0.004 with F2 gives
            // "0.00".
            std::snprintf(text, sizeof text, "%.*f", std::clamp(width, 0, 15), std::fabs(v));
            std::string body = text;
            if (kind == 'N') {
                const size_t point = body.find('.');
                body = GroupDigits(body.substr(0, point), 3) + (point == std::string::npos ? "" : body.substr(point));
            }
            const bool zero = body.find_first_not_of("0.,") == std::string::npos;
            return (v < 0 && !zero ? "-" : "") + body;
        }
        if (spec == "#,###0" || spec == "#,##0" || spec == "#,0") {
            // llround takes halves away from zero, so 1234.5 is written as "1,235".
            return Util::IntToStrSeparate(std::llround(asDouble()));
        }
    }
    if (auto* i = std::get_if<long long>(&arg)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&arg)) return ShortestText(*d);
    if (auto* f = std::get_if<float>(&arg)) return ShortestText(*f);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? "True" : "False";
    return std::get<std::string>(arg);
}

}  // namespace

// ---- random -------------------------------------------------------------------------------

void Util::SetRandomSeed(std::uint32_t seed) { Generator().seed(seed); }

// Hands out the shared generator itself, so drawing from it or reseeding it affects the other
// random helpers too.
std::mt19937& Util::Random() { return Generator(); }

// The upper bound is exclusive, so (0, 3) gives 0, 1 or 2. An empty or reversed range returns min,
// which also keeps the distribution's bounds in order.
int Util::RandomRange(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

double Util::NextDouble(double miniDouble, double maxiDouble) {
    // Written as a negated comparison so that a NaN bound also ends here.
    if (!(maxiDouble > miniDouble)) return miniDouble;
    // 53 random bits give a uniform value in [0, 1).
    const std::uint64_t high = Generator()() >> 5, low = Generator()() >> 6;
    // The first draw supplies 27 bits and the second 26. Multiplying by 2^26 makes room for the
    // lower part, and dividing by 2^53 brings the result below 1.
    const double unit = static_cast<double>(high * 67108864ull + low) / 9007199254740992.0;
    const double value = miniDouble + unit * (maxiDouble - miniDouble);
    // Rounding in the scaling can land exactly on the upper bound; stepping to the nearest value
    // below it keeps that bound exclusive.
    return value < maxiDouble ? value : std::nextafter(maxiDouble, miniDouble);
}

int Util::ClampSign() { return RandomRange(0, 2) == 0 ? -1 : 1; }

// A stored code wins, so length matters only when no code is saved yet. The new code is written
// and saved before it is returned, which lets later runs get the same one.
std::string Util::VersionRandomCode(int length) {
    std::string code = PrefStore::GetString(kVersionCodeKey);
    if (!code.empty()) return code;
    code = GetRandomCode(length);
    PrefStore::SetString(kVersionCodeKey, code);
    PrefStore::Save();
    return code;
}

// Each character is drawn independently, so characters can repeat; a length of zero or less gives
// an empty text.
std::string Util::GetRandomCode(int length) {
    std::string code;
    for (int i = 0; i < length; ++i) code += kCodeAlphabet[static_cast<size_t>(RandomRange(0, int(kCodeAlphabet.size())))];
    return code;
}

// Shuffles in place and returns the caller's own vector. Every step is a swap, so no element is
// lost or doubled, and an empty vector passes through.
std::vector<int>& Util::GetRandomNum(std::vector<int>& num) {
    const int n = static_cast<int>(num.size());
    for (int i = 0; i < n; ++i) std::swap(num[static_cast<size_t>(i)], num[static_cast<size_t>(RandomRange(0, n))]);
    return num;
}

std::vector<std::string>& Util::GetRandomNum(std::vector<std::string>& num) {
    const int n = static_cast<int>(num.size());
    for (int i = 0; i < n; ++i) std::swap(num[static_cast<size_t>(i)], num[static_cast<size_t>(RandomRange(0, n))]);
    return num;
}

// An empty array gives 0, which a caller cannot tell from a drawn element of value 0.
int Util::GetIntArrToRandomNum(const std::vector<int>& arr) {
    if (arr.empty()) return 0;
    return arr[static_cast<size_t>(RandomRange(0, static_cast<int>(arr.size())))];
}

std::vector<int> Util::GetRandomSequence(int total, int n) {
    total = std::max(total, 0);
    // Asking for more than total numbers yields all of them in random order.
    n = std::clamp(n, 0, total);
    std::vector<int> sequence(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) sequence[static_cast<size_t>(i)] = i;
    std::vector<int> output;
    output.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int r = RandomRange(0, total - i);
        output.push_back(sequence[static_cast<size_t>(r)]);
        // The last unused entry fills the drawn slot, and the next draw covers one entry fewer, so
        // no number comes twice. With total 5 and a first draw of 1, slot 1 receives 4 and the
        // next draw chooses among 0, 4, 2 and 3.
        sequence[static_cast<size_t>(r)] = sequence[static_cast<size_t>(total - i - 1)];
    }
    return output;
}

std::vector<int> Util::SelectRandomDistinctNumbers(const std::vector<int>& array, int count, int excludeNumber) {
    std::vector<int> pool = array;
    // Removes just the first entry equal to excludeNumber. The picks below are distinct by
    // position, so a value listed twice in the input can be picked twice.
    if (auto it = std::find(pool.begin(), pool.end(), excludeNumber); it != pool.end()) pool.erase(it);
    // Too few candidates give an empty result, not a shorter list, so callers should check for
    // empty before indexing.
    if (static_cast<int>(pool.size()) < count) return {};
    std::vector<int> picks;
    for (int i = 0; i < count; ++i) {
        const int r = RandomRange(0, static_cast<int>(pool.size()));
        picks.push_back(pool[static_cast<size_t>(r)]);
        pool.erase(pool.begin() + r);
    }
    return picks;
}

// Builds the candidates 0 to total - 1 and leaves the picking to the array overload; an
// excludeNumber outside that range removes nothing.
std::vector<int> Util::SelectRandomDistinctNumbers(int total, int count, int excludeNumber) {
    std::vector<int> array(static_cast<size_t>(std::max(total, 0)));
    for (size_t i = 0; i < array.size(); ++i) array[i] = static_cast<int>(i);
    return SelectRandomDistinctNumbers(array, count, excludeNumber);
}

// Draws r from 0 to total - 1 and walks the weights until they cover it. The two modes differ at
// the boundary: for weights 3 and 7 with total 10, r = 3 gives index 0 when state is true and
// index 1 when it is false. If total exceeds the sum of the weights, a draw beyond them ends at
// index 0.
int Util::ProbabilityChoose(const std::vector<int>& rArr, int total, bool state) {
    int r = RandomRange(0, total);
    if (state) {
        for (size_t i = 0; i < rArr.size(); ++i) {
            r -= rArr[i];
            if (r <= 0) return static_cast<int>(i);
        }
    } else {
        int sum = 0;
        for (size_t i = 0; i < rArr.size(); ++i) {
            sum += rArr[i];
            if (sum > r) return static_cast<int>(i);
        }
    }
    return 0;
}

int Util::ProbabilityChoose(const std::vector<float>& rArr, float total, bool state) {
    float weights = 0;
    for (float w : rArr) weights += w;
    Log::Debug("ProbabilityChoose weight sum: " + ShortestText(weights));
    // The draw is a whole number even for float weights, because total is cut to an int: 10.9
    // draws 0 to 9. The weight sum above is only logged and does not replace total.
    float r = static_cast<float>(RandomRange(0, static_cast<int>(total)));
    if (state) {
        for (size_t i = 0; i < rArr.size(); ++i) {
            r -= rArr[i];
            if (r <= 0) return static_cast<int>(i);
        }
    } else {
        float sum = 0;
        for (size_t i = 0; i < rArr.size(); ++i) {
            sum += rArr[i];
            if (sum > r) return static_cast<int>(i);
        }
    }
    return 0;
}

// ---- numbers and money --------------------------------------------------------------------

std::string Util::SeparateMoney(double num, bool _isInt, int _interval) {
    if (!std::isfinite(num)) {
        Log::Warning("SeparateMoney: not a number");
        num = 0;
    }
    char text[512];
    if (_isInt) {
        // The whole number: digits only, so the grouping never meets a "." or a sign.
        std::snprintf(text, sizeof text, "%.0f", std::trunc(std::fabs(num)));
        const std::string digits = text;
        // The sign depends on the truncated value, so -0.5 prints as "0" and -1.5 as "-1".
        return (num <= -1 ? "-" : "") + GroupDigits(digits, _interval);
    }
    std::snprintf(text, sizeof text, "%.2f", std::fabs(num));
    const std::string body = text;
    const size_t point = body.find('.');
    // Only the part before the point is grouped: 1234567.891 with interval 3 gives "1,234,567.89".
    const std::string grouped = GroupDigits(body.substr(0, point), _interval) + body.substr(point);
    const bool zero = body.find_first_not_of("0.") == std::string::npos;
    return (num < 0 && !zero ? "-" : "") + grouped;
}

std::string Util::IntToStrSeparate(long long val) {
    // The magnitude is computed in unsigned arithmetic, because negating the smallest long long
    // would overflow as a signed value.
    const unsigned long long magnitude = val < 0 ? 0ull - static_cast<unsigned long long>(val) : static_cast<unsigned long long>(val);
    return (val < 0 ? "-" : "") + GroupDigits(std::to_string(magnitude), 3);
}

float Util::KeepDecimalPlacesToNumber(int digit, float num) { return RoundDecimal(digit, num); }
double Util::KeepDecimalPlacesToNumber(int digit, double num) { return RoundDecimal(digit, num); }

// Shifts the decimal point left by _digit places: 1234 with 2 gives 12.34.
double Util::ConvertToDecimal(int _digit, double _num) { return _num / std::pow(10.0, _digit); }
float Util::ConvertToFloat(int _digit, float _num) { return static_cast<float>(_num / std::pow(10.0, _digit)); }

// Moves up to the next number ending in 5 or 0 and leaves one ending in 5 alone: 12 gives 15, 17
// gives 20. A last digit of 0 takes the first step as well, so 10 gives 15.
int Util::GetMultipleFive(int n) {
    const int last = n % 10;
    if (last == 5) return n;
    return last < 5 ? n - last + 5 : n - last + 10;
}

float Util::KmhToMph(float val) { return val * 0.621371f; }
float Util::KmToMiles(float val) { return val * 0.621371f; }

float Util::StringDecimalConversion(const std::string& str) {
    const std::string_view text = Trim(str);
    if (text.empty()) return 0;
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Anything from a second point on is dropped, so "1.2.3" reads as 1.2.
    fraction = fraction.substr(0, fraction.find('.'));
    const bool negative = !whole.empty() && whole.front() == '-';
    if (negative || (!whole.empty() && whole.front() == '+')) whole.remove_prefix(1);
    auto digitsOnly = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // One of the two parts may be empty, so ".5" and "5." are accepted, but a lone sign or point
    // is not. Blank text has already returned 0 without a warning.
    if ((whole.empty() && fraction.empty()) || !digitsOnly(whole) || !digitsOnly(fraction)) {
        Log::Warning("StringDecimalConversion: \"" + str + "\" is not a decimal number");
        return 0;
    }
    double value = 0;
    for (char c : whole) value = value * 10 + (c - '0');
    double part = 0;
    for (char c : fraction) part = part * 10 + (c - '0');
    // The fraction digits were gathered as a whole number, so they are scaled by their count:
    // "12.34" gives 12 + 34 / 100.
    value += part / std::pow(10.0, static_cast<double>(fraction.size()));
    // The sign applies to the whole number ("-1.5" is −1.5, not −1 + 0.5).
    return static_cast<float>(negative ? -value : value);
}

float Util::ConvertToFloatAlpha(float alpha255) { return std::clamp(alpha255 / 255.0f, 0.0f, 1.0f); }

// Maps value linearly from the source range to the target range without clamping: 15 from 0..10 to
// 0..100 gives 150. A source range of zero width returns minTarget to avoid dividing by zero.
float Util::ScaleValue(float value, float minSource, float maxSource, float minTarget, float maxTarget) {
    if (maxSource == minSource) return minTarget;
    return minTarget + (value - minSource) * (maxTarget - minTarget) / (maxSource - minSource);
}

// ---- texts --------------------------------------------------------------------------------

Color Util::ParseHtmlString(const std::string& htmlStr) {
    if (htmlStr.empty()) return Color::White();
    std::string text = htmlStr;
    // A missing "#" is logged and then supplied, so the colour is still parsed.
    if (text.front() != '#') {
        Log::Warning("字符串没加#");
        text.insert(text.begin(), '#');
    }
    const std::string_view hex = std::string_view(text).substr(1);
    // Only RRGGBB and RRGGBBAA lengths are accepted; the three-digit short form gives white. With
    // six digits the alpha byte keeps its preset 255.
    if (hex.size() != 6 && hex.size() != 8) return Color::White();
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        auto [end, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, bytes[i], 16);
        if (ec != std::errc() || end != hex.data() + 2 * i + 2) return Color::White();
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool Util::TryParseStringToIntArray(const std::string& input, std::vector<int>& result) {
    result.clear();
    // Text without a bar is refused, even a single valid number, and leaves result empty.
    if (input.empty() || input.find('|') == std::string::npos) return false;
    std::vector<std::string_view> pieces;
    std::string_view rest = input;
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
        pieces.push_back(rest.substr(0, bar));
    pieces.push_back(rest);
    result.assign(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!ParseInt(pieces[i], result[i])) {
            // A failed parse may have written a partial number, so the entry is cleared. "1|x|3"
            // returns false with result 1, 0, 0, because the pieces after the failure are not
            // read.
            result[i] = 0;
            return false;
        }
    return true;
}

std::string Util::ReplaceMatchingStr(const std::string& input, const std::string& pattern,
                                     const std::string& replacement) {
    // The replacement may use group references such as $1. A pattern that does not compile throws
    // regex_error, which is turned into a warning and the unchanged input.
    try {
        return std::regex_replace(input, std::regex(pattern), replacement);
    } catch (const std::regex_error& e) {
        Log::Warning("ReplaceMatchingStr: bad pattern \"" + pattern + "\": " + e.what());
        return input;
    }
}

std::string Util::ReplaceStr(const std::string& input, const std::string& oldValue, const std::string& newValue) {
    // An empty search text would match at every position without moving forward, so the loop would
    // not end.
    if (oldValue.empty()) return input;
    std::string out;
    size_t from = 0;
    // The search goes on after the match in the input, so inserted text is not scanned again:
    // replacing "aa" with "a" in "aaa" gives "aa".
    for (size_t at; (at = input.find(oldValue, from)) != std::string::npos; from = at + oldValue.size())
        out.append(input, from, at - from).append(newValue);
    return out.append(input, from, std::string::npos);
}

std::string Util::ChangePatternStr(const std::string& input, const std::string& pattern,
                                   const std::string& replacement) {
    try {
        // Unlike ReplaceMatchingStr, this replaces the first match only.
        return std::regex_replace(input, std::regex(pattern), replacement, std::regex_constants::format_first_only);
    } catch (const std::regex_error& e) {
        Log::Warning("ChangePatternStr: bad pattern \"" + pattern + "\": " + e.what());
        return input;
    }
}

std::string Util::FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces stand for one literal brace and must be tested before a single "{" is
        // taken as the start of a placeholder.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        const std::string_view item = format.substr(i + 1, close - i - 1);
        const size_t colon = item.find(':');
        int index = -1;
        // The part before the colon is the argument index and the rest is the specifier:
        // "{0}/{1:D2}" with 3 and 7 gives "3/07". A bad index keeps the placeholder in the output
        // as written.
        if (ParseInt(item.substr(0, colon), index) && index >= 0 && index < static_cast<int>(args.size())) {
            out += FormatOne(args[static_cast<size_t>(index)],
                             colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1));
        } else {
            Log::Warning("StringFormat: no argument for {" + std::string(item) + "} in \"" + std::string(format) + "\"");
            out.append(format.substr(i, close - i + 1));
        }
        i = close;
    }
    return out;
}

// ---- time ---------------------------------------------------------------------------------

long long Util::GetTimeStamp(bool AccurateToMilliseconds) {
    const std::int64_t ticks = DateTime::UtcNow().Ticks() - DateTime::kUnixEpochTicks;
    return AccurateToMilliseconds ? ticks / DateTime::kTicksPerMillisecond : ticks / DateTime::kTicksPerSecond;
}

long long Util::ConvertTimestamp(const DateTime& time, int type) {
    // The epoch is shifted by the local offset, so time is read as local wall-clock time. At an
    // offset of eight hours, 1970-01-01 08:00:10 with type 1 gives 10.
    const DateTime start = DateTime(1970, 1, 1).AddTicks(DateTime::LocalBaseUtcOffset());
    const std::int64_t span = time - start;
    if (type == 1) return span / DateTime::kTicksPerSecond;
    if (type == 0) return span / DateTime::kTicksPerMillisecond;
    return 0;
}

DateTime Util::GetTime(long long TimeStamp, bool AccurateToMilliseconds) {
    const DateTime start =
        DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Local).AddTicks(DateTime::LocalBaseUtcOffset());
    // Uses the same shifted epoch as ConvertTimestamp, so a timestamp in the matching unit
    // converts there and back unchanged.
    return start.AddTicks(TimeStamp * (AccurateToMilliseconds ? DateTime::kTicksPerMillisecond : DateTime::kTicksPerSecond));
}

// Seconds left until local midnight, from 1 at 23:59:59 up to 86400 at exactly 00:00:00; it does
// not return 0.
int Util::GetOneDaySurplusTime(long long TimeStamp) { return 86400 - IntoSecond(GetTime(TimeStamp, false)); }

bool Util::IsSameDay(const DateTime& _dt) { return _dt.Date() == DateTime::Today(); }

bool Util::IsSameDay(const std::string& str) {
    std::vector<std::string_view> parts;
    std::string_view rest = str;
    for (size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1))
        parts.push_back(rest.substr(0, slash));
    parts.push_back(rest);
    int month = 0, day = 0, year = 0;
    // Expects month/day/year in that order, with or without leading zeros. A time after the year
    // makes the last piece fail to parse, so the answer is false.
    if (parts.size() != 3 || !ParseInt(parts[0], month) || !ParseInt(parts[1], day) || !ParseInt(parts[2], year))
        return false;
    const DateTime today = DateTime::Today();
    return today.Month() == month && today.Day() == day && today.Year() == year;
}

int Util::IntoSecond(const DateTime& dt) { return dt.Hour() * 3600 + dt.Minute() * 60 + dt.Second(); }

std::string Util::Get_HMS_Time(int time) {
    if (time <= 0) return "0D:00H:00M:00S";
    const int days = time / 86400, hours = time % 86400 / 3600, minutes = time % 3600 / 60, seconds = time % 60;
    // Days appear only from one full day on: 3661 gives "01H:01M:01S" and 90061 gives
    // "01D:01H:01M:01S".
    if (days == 0) return Pad2(hours) + "H:" + Pad2(minutes) + "M:" + Pad2(seconds) + "S";
    return Pad2(days) + "D:" + Pad2(hours) + "H:" + Pad2(minutes) + "M:" + Pad2(seconds) + "S";
}

std::string Util::Get_MS_Time(int time) {
    if (time <= 0) return "00M:00S";
    // Whole hours are dropped, so 3725 gives " 02M:05S"; positive times start with a space, unlike
    // the zero text.
    return " " + Pad2(time % 3600 / 60) + "M:" + Pad2(time % 60) + "S";
}

// ---- scene objects ------------------------------------------------------------------------

Transform* Util::GetTransform(Transform& root, std::string_view name, bool _includeInactive) {
    // Each recursion repeats this test, so an inactive object hides its whole subtree from the
    // search. The walk is depth-first and starts with root itself, and the first match in child
    // order wins.
    if (!_includeInactive && !root.gameObject().activeSelf()) return nullptr;
    if (root.gameObject().name() == name) return &root;
    for (int i = 0; i < root.childCount(); ++i)
        if (Transform* found = GetTransform(*root.GetChild(i), name, _includeInactive)) return found;
    return nullptr;
}

bool Util::CheckIsInFront(const Transform& trA, const Transform& trB) {
    // The dot product is positive when A lies in the half-space B faces; a point exactly beside B,
    // or at B's own position, counts as not in front.
    return glm::dot(trB.forward(), trA.position() - trB.position()) > 0;
}

namespace {

const ComponentRegistry::Entry* ComponentType(const std::string& name) {
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(name);
    // Transforms and entries without a create function count as unknown, so the callers may use
    // create without checking it again.
    return entry && !entry->isTransform && entry->create ? entry : nullptr;
}

}  // namespace

std::shared_ptr<Texture> Util::LoadTextureFromFile(const std::string& filePath) {
    std::shared_ptr<Texture> texture = Texture::Load(filePath);
    if (!texture) Log::Warning("读取数据转图片失败");
    return texture;
}

std::shared_ptr<Sprite> Util::Texture2DToSprite(const std::shared_ptr<Texture>& tex) {
    if (!tex) return nullptr;
    return Sprite::Create(tex, Rect{}, Vec2(0.5f));
}

namespace {

/// The W / H rule on a height / width ratio.
void FitByRatio(RectTransform& imgRect, float a, const std::string& type, float fixedSize) {
    Vec2 size;
    if (a >= 1 && a < 1.01f) size = Vec2(fixedSize, fixedSize);  // square enough: square
    else if (type == "W") size = Vec2(fixedSize, a * fixedSize);
    else if (type == "H" && a > 0) size = Vec2(fixedSize / a, fixedSize);
    else return;
    // For a ratio of 0.5 and a fixedSize of 200, "W" gives 200 by 100 and "H" gives 400 by 200.
    // Any other type returns before this point and leaves the size alone, unless the ratio counted
    // as square.
    imgRect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    imgRect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

}  // namespace

void Util::SetSprite(RectTransform& imgRect, const std::string& type, float fixedSize) {
    // The ratio comes from the rectangle's current size, so it is read before the resize; a width
    // of zero or less would make the division meaningless.
    const Rect r = imgRect.rect();
    if (r.width <= 0) return;
    FitByRatio(imgRect, r.height / r.width, type, fixedSize);
}

void Util::SetSprite(RectTransform& imgRect, const Sprite& sprite, float fixedSize) {
    if (sprite.rect.height <= 0) return;
    // Height is fixed and width follows the sprite: a 300 by 150 sprite at fixedSize 100 becomes
    // 200 by 100.
    imgRect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, fixedSize);
    imgRect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, fixedSize * (sprite.rect.width / sprite.rect.height));
}

void Util::SetSprite(RectTransform& imgRect, const Sprite& sprite, const std::string& type, float fixedSize) {
    const float w = sprite.rect.width, h = sprite.rect.height;
    if (w <= 0) return;
    // The proportions come from the sprite here, so the image's current size has no influence on
    // the result.
    const float a = h / w;
    Log::Debug(StringFormat("{0}=={1}=={2}", w, h, a));
    FitByRatio(imgRect, a, type, fixedSize);
}

bool Util::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint, const Camera* camera,
                                              Vec2& localPoint) {
    (void)camera;  // screen-space canvas: screen pixels are world units
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, localPoint);
}

Component* Util::AddComponent(GameObject& go, const std::string& classname) {
    const ComponentRegistry::Entry* entry = ComponentType(classname);
    if (!entry) {
        Log::Warning("Util.AddComponent: no component type \"" + classname + "\"");
        return nullptr;
    }
    return go.AddComponentShared(entry->create());
}

std::shared_ptr<Component> Util::CreateInstance(const std::string& assemblyName, const std::string& nameSpace,
                                                const std::string& className) {
    // The qualified name "nameSpace.className" is tried first and the bare class name second.
    // assemblyName takes no part in the lookup and appears only in the warning.
    const ComponentRegistry::Entry* entry = nameSpace.empty() ? nullptr : ComponentType(nameSpace + "." + className);
    if (!entry) entry = ComponentType(className);
    if (!entry) {
        Log::Warning("Util.CreateInstance: no type \"" + className + "\" in " + assemblyName);
        return nullptr;
    }
    return entry->create();
}

// ---- angles and points --------------------------------------------------------------------

Vec3 Util::GetNewPoint(const Vec3& startPos, float angle, float bevel) {
    const float radians = angle * math::kDeg2Rad;
    // The angle is in degrees from the +x axis towards +y, and z is set to 0 whatever startPos
    // holds. From (1, 1) with angle 90 and bevel 2 the point is about (1, 3, 0).
    return Vec3(startPos.x + std::cos(radians) * bevel, startPos.y + std::sin(radians) * bevel, 0);
}

// Takes off at most one turn, so inputs from 0 to 360 land between -180 and 180: 270 gives -90.
float Util::NormalizeAngle(float angle) { return angle > 180 ? angle - 360 : angle; }

float Util::ClampAngle(float angle, float min, float max) {
    // Only one full turn is corrected in either direction before clamping, so 370 is treated as
    // 10; min must not exceed max, as std::clamp requires.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

}  // namespace nl
