#pragma once
// Stateless helpers shared by the whole game: random picks, time and clock formats, money
// grouping, colour texts, the install code, remote-config arrays, angles.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/DateTime.h"

namespace nl {

class Camera;
class RectTransform;
class Sprite;
class Texture;

class Util {
public:
    /// The characters of generated codes (62).
    static constexpr std::string_view kCodeAlphabet = "QWERTYUIOPASDFGHJKLZXCVBNM1234567890qwertyuiopasdfghjklzxcvbnm";
    /// Preference key of the install code.
    static constexpr std::string_view kVersionCodeKey = "VER968f673a7801";

    // ---- random ---------------------------------------------------------------------------
    // Every pick below draws from one generator; seed it for repeatable runs and tests.

    /// Reseeds the shared generator.
    static void SetRandomSeed(std::uint32_t seed);
    /// The shared generator.
    static std::mt19937& Random();
    /// Uniform integer in [min, max); `min` when the range is empty.
    static int RandomRange(int min, int max);
    /// Uniform double in [miniDouble, maxiDouble); `miniDouble` when the range is empty.
    static double NextDouble(double miniDouble, double maxiDouble);
    /// −1 or +1 with equal chance.
    static int ClampSign();

    /// The install code: the stored "VER968f673a7801" preference, or a new code of `length`
    /// characters that is stored (and the store saved) before it is returned.
    static std::string VersionRandomCode(int length);
    /// `length` characters drawn independently and uniformly from kCodeAlphabet.
    static std::string GetRandomCode(int length);

    /// Shuffles in place: entry i is swapped with a uniformly chosen entry, for each i in order.
    static std::vector<int>& GetRandomNum(std::vector<int>& num);
    static std::vector<std::string>& GetRandomNum(std::vector<std::string>& num);
    /// A uniformly chosen entry; 0 for an empty array.
    static int GetIntArrToRandomNum(const std::vector<int>& arr);
    /// A new list: each item in order is inserted at a random index in [0, current count).
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& ListT) {
        std::vector<T> out;
        out.reserve(ListT.size());
        for (const T& item : ListT) out.insert(out.begin() + RandomRange(0, static_cast<int>(out.size())), item);
        return out;
    }
    /// `n` distinct values of 0 … total − 1 (at most `total` of them).
    static std::vector<int> GetRandomSequence(int total, int n);
    /// `count` distinct picks from `array` without the first occurrence of `excludeNumber`;
    /// empty when fewer than `count` remain.
    static std::vector<int> SelectRandomDistinctNumbers(const std::vector<int>& array, int count, int excludeNumber);
    /// The same over 0 … total − 1.
    static std::vector<int> SelectRandomDistinctNumbers(int total, int count, int excludeNumber);
    /// A weighted index. r = random integer in [0, total); `state`: subtract the weights in order
    /// and return the first index where r ≤ 0; otherwise the first index whose running sum
    /// exceeds r. 0 when none.
    static int ProbabilityChoose(const std::vector<int>& rArr, int total, bool state);
    /// The same with float weights (the weight sum is logged).
    static int ProbabilityChoose(const std::vector<float>& rArr, float total, bool state);

    // ---- numbers and money ------------------------------------------------------------------

    /// Groups the integer digits with "," every `_interval` digits: the whole number for `_isInt`
    /// (1234567 → "1,234,567"), else with exactly two decimals (1234.5 → "1,234.50").
    static std::string SeparateMoney(double num, bool _isInt, int _interval);
    /// "{0:#,###0}": thousands grouped with ",", at least one digit.
    static std::string IntToStrSeparate(long long val);
    /// Rounds to `digit` decimals; an exact half (as written in decimal) goes to the even neighbour.
    static float KeepDecimalPlacesToNumber(int digit, float num);
    static double KeepDecimalPlacesToNumber(int digit, double num);
    /// num / 10^digit.
    static double ConvertToDecimal(int _digit, double _num);
    static float ConvertToFloat(int _digit, float _num);
    /// n when its last digit is 5; else up to the next number ending in 5 (last digit 0..4) or 0
    /// (last digit 6..9): 12 → 15, 17 → 20.
    static int GetMultipleFive(int n);
    /// km/h to mph.
    static float KmhToMph(float val);
    /// Kilometres to miles.
    static float KmToMiles(float val);
    /// "12.34" → 12.34 built as 12 + 34 / 10²; "" gives 0, unreadable text 0 (logged).
    static float StringDecimalConversion(const std::string& str);
    /// alpha255 / 255 clamped to [0, 1].
    static float ConvertToFloatAlpha(float alpha255);
    /// Maps `value` linearly from [minSource, maxSource] to [minTarget, maxTarget]
    /// (`minTarget` when the source range is empty).
    static float ScaleValue(float value, float minSource, float maxSource, float minTarget, float maxTarget);

    // ---- texts ------------------------------------------------------------------------------

    /// "#RRGGBB" or "#RRGGBBAA" to a colour; "" and unreadable texts give white. A text without
    /// the leading "#" logs the warning "字符串没加#" and is read with one.
    static Color ParseHtmlString(const std::string& htmlStr);
    /// "1|2|3" to [1, 2, 3]. Fails for an empty text or one without "|"; at the first piece that
    /// is not an integer it fails and `result` keeps what was read, the rest 0.
    static bool TryParseStringToIntArray(const std::string& input, std::vector<int>& result);
    /// Replaces every match of the regular expression `pattern` ($1 etc. in `replacement`).
    /// A bad pattern is logged and leaves the text as it is.
    static std::string ReplaceMatchingStr(const std::string& input, const std::string& pattern,
                                          const std::string& replacement);
    /// Replaces every occurrence of the plain text `oldValue`.
    static std::string ReplaceStr(const std::string& input, const std::string& oldValue, const std::string& newValue);
    /// Replaces the first match of the regular expression `pattern`.
    static std::string ChangePatternStr(const std::string& input, const std::string& pattern,
                                        const std::string& replacement);

    /// One argument of StringFormat.
    using FormatArg = std::variant<long long, double, float, bool, std::string>;
    /// Composite formatting: "{0}", "{1:d2}" (zero-padded integer), "{0:F2}" (fixed decimals),
    /// "{0:N2}" and "{0:#,###0}" (grouped), "{{" and "}}" for braces. An index without an
    /// argument is left as written (and logged).
    template <class... A>
    static std::string StringFormat(std::string_view format, const A&... args) {
        return FormatArgs(format, {ToFormatArg(args)...});
    }
    static std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);

    // ---- time -------------------------------------------------------------------------------

    /// Unix time now, in milliseconds or seconds.
    static long long GetTimeStamp(bool AccurateToMilliseconds);
    /// Whole seconds (type 1) or milliseconds (type 0) from 1970-01-01 shifted by the local
    /// zone's base UTC offset to `time`; 0 for any other type.
    static long long ConvertTimestamp(const DateTime& time, int type);
    /// 1970-01-01 plus the local base UTC offset plus the stamp (seconds or milliseconds).
    static DateTime GetTime(long long TimeStamp, bool AccurateToMilliseconds);
    /// Seconds left in the local day of the stamp (seconds): 86400 − seconds elapsed in it.
    static int GetOneDaySurplusTime(long long TimeStamp);
    /// True when `_dt` falls on today's local date.
    static bool IsSameDay(const DateTime& _dt);
    /// True when a "month/day/year" text names today.
    static bool IsSameDay(const std::string& str);
    /// hour × 3600 + minute × 60 + second.
    static int IntoSecond(const DateTime& dt);
    /// "0D:00H:00M:00S" for time ≤ 0, "05H:03M:09S" under a day, else "02D:05H:03M:09S".
    static std::string Get_HMS_Time(int time);
    /// "00M:00S" for time ≤ 0, else " 03M:09S" (minutes within the hour, leading space).
    static std::string Get_MS_Time(int time);

    // ---- scene objects ----------------------------------------------------------------------

    /// Every T on the descendants of `parent` (not on `parent` itself), depth first in child
    /// order; an inactive child and its whole subtree are skipped unless `includeInactive`.
    template <class T>
    static std::vector<T*> FindObjectsOfType(const Transform& parent, bool includeInactive) {
        std::vector<T*> found;
        CollectOfType(parent, includeInactive, found);
        return found;
    }
    /// The first object named `name` in the subtree of `root`, root included, depth first;
    /// inactive objects and their subtrees count only with `_includeInactive`. Null if none.
    static Transform* GetTransform(Transform& root, std::string_view name, bool _includeInactive);
    /// True when trA lies in front of trB (along trB's forward direction).
    static bool CheckIsInFront(const Transform& trA, const Transform& trB);
    /// Reads a PNG or JPEG file into a texture; null and the warning "读取数据转图片失败" when the
    /// file is missing or cannot be decoded.
    static std::shared_ptr<Texture> LoadTextureFromFile(const std::string& filePath);
    /// A sprite of the whole texture with its pivot in the centre (null for null).
    static std::shared_ptr<Sprite> Texture2DToSprite(const std::shared_ptr<Texture>& tex);

    // ---- image fitting ----------------------------------------------------------------------

    /// Fits an image's rectangle keeping the ratio a = height / width of its current size: a
    /// nearly square one (1 <= a < 1.01) becomes fixedSize square whatever the type; otherwise
    /// "W" makes the width fixedSize (height a × fixedSize), "H" the height (width fixedSize / a)
    /// and other types change nothing.
    static void SetSprite(RectTransform& imgRect, const std::string& type, float fixedSize);
    /// Height fixedSize, width by the sprite's width / height.
    static void SetSprite(RectTransform& imgRect, const Sprite& sprite, float fixedSize);
    /// The "W" / "H" rule with the sprite's ratio; logs the sprite's width, height and ratio
    /// joined by "==".
    static void SetSprite(RectTransform& imgRect, const Sprite& sprite, const std::string& type, float fixedSize);
    /// A screen point (px) in the rectangle's own space; the camera is not needed by the game's
    /// screen-space canvas (null). False when the rectangle cannot be inverted.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint, const Camera* camera,
                                                   Vec2& localPoint);
    /// Adds the component type registered as `classname` to `go`; null (and nothing added) when
    /// no such component type is registered.
    static Component* AddComponent(GameObject& go, const std::string& classname);
    /// A new, unattached component of the type registered as `className` (or
    /// `nameSpace` + "." + `className`); null when unknown. All game types live in one program,
    /// so `assemblyName` only appears in the log line of a miss.
    static std::shared_ptr<Component> CreateInstance(const std::string& assemblyName, const std::string& nameSpace,
                                                     const std::string& className);

    // ---- angles and points ------------------------------------------------------------------

    /// startPos + (cos, sin)(angle in degrees) × bevel, z = 0.
    static Vec3 GetNewPoint(const Vec3& startPos, float angle, float bevel);
    /// Angles above 180 have 360 taken off once.
    static float NormalizeAngle(float angle);
    /// Wraps once by 360 beyond ±360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

private:
    template <class T>
    static void CollectOfType(const Transform& parent, bool includeInactive, std::vector<T*>& found) {
        for (int i = 0; i < parent.childCount(); ++i) {
            const Transform& child = *parent.GetChild(i);
            if (!includeInactive && !child.gameObject().activeSelf()) continue;
            for (T* component : child.gameObject().GetComponents<T>()) found.push_back(component);
            CollectOfType(child, includeInactive, found);
        }
    }

    static FormatArg ToFormatArg(bool v) { return v; }
    static FormatArg ToFormatArg(float v) { return v; }
    static FormatArg ToFormatArg(double v) { return v; }
    static FormatArg ToFormatArg(const std::string& v) { return v; }
    static FormatArg ToFormatArg(std::string_view v) { return std::string(v); }
    static FormatArg ToFormatArg(const char* v) { return std::string(v); }
    template <class T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    static FormatArg ToFormatArg(T v) {
        return static_cast<long long>(v);
    }
};

}  // namespace nl
