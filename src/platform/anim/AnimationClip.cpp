/*
 * Reads clips from JSON with full checking, writes them back, and does the time and blending
 * arithmetic for playback. FromJson stops at the first problem with a message saying where it is,
 * and resolves each property name to an AnimationBindings id, so a property must be registered
 * before a clip using it is read. Evaluate and WrapTime build on what it establishes: key times
 * that do not go back and a length of 0 or more. The field codec parses a clip once to check it
 * and again to fill the field.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationBindings.h"

namespace nl {
namespace {

using json = nlohmann::json;

struct NamedEase {
    const char* name;
    Ease ease;
};
// Serves both reading and writing: an easing left out here cannot be named in content, and ToJson
// would write no curve for it. "Step" is absent because it sets a track's `stepped` flag and is
// not an Ease.
constexpr NamedEase kCurves[] = {
    {"Linear", Ease::Linear},       {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InExpo", Ease::InExpo},     {"OutExpo", Ease::OutExpo},
    {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},     {"InOutBack", Ease::InOutBack},
    {"OutBounce", Ease::OutBounce}, {"OutElastic", Ease::OutElastic},
};

// The order must follow the values of WrapMode, since the index is cast to the enum on reading and
// the enum is used as the index on writing.
constexpr const char* kWrapModes[] = {"Once", "Loop", "PingPong", "ClampForever"};

// Reads two hex digits per channel. "#FF8000" gives 1, 128/255 (about 0.502) and 0, with alpha
// left at its default of 1. `out` is written only on success.
bool ParseHexColor(const std::string& s, Vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int byte = 0;
        for (int k = 0; k < 2; ++k) {
            const char ch = s[1 + i * 2 + size_t(k)];
            const int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                        : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
            if (d < 0) return false;
            byte = byte * 16 + d;
        }
        c[i] = float(byte) / 255.0f;
    }
    out = Vec4(c[0], c[1], c[2], c[3]);
    return true;
}

/// A key value of `n` numbers; "" when it fits, else what was expected.
std::string ReadValue(const json& v, int n, Vec4& out) {
    out = Vec4(0);
    // Decided by the count alone, so any one-value property accepts true and false as 1 and 0.
    if (n == 1 && v.is_boolean()) {
        out.x = v.get<bool>() ? 1.0f : 0.0f;
        return "";
    }
    if (n == 1 && v.is_number()) {
        out.x = v.get<float>();
        return "";
    }
    // Text for a four-value property is settled here, so a malformed colour gets a message about
    // colours and not about numbers.
    if (n == 4 && v.is_string()) return ParseHexColor(v.get<std::string>(), out) ? "" : "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (v.is_array() && int(v.size()) == n) {
        for (int i = 0; i < n; ++i) {
            if (!v[size_t(i)].is_number()) return std::to_string(n) + " numbers";
            out[i] = v[size_t(i)].get<float>();
        }
        return "";
    }
    if (n == 4 && v.is_array() && v.size() == 3) {  // a colour without alpha
        for (int i = 0; i < 3; ++i) {
            if (!v[size_t(i)].is_number()) return "4 numbers";
            out[i] = v[size_t(i)].get<float>();
        }
        out.w = 1;
        return "";
    }
    return n == 1 ? "a number" : std::to_string(n) + " numbers";
}

// Colours are written as four numbers, never as hex text; ReadValue takes both forms.
json WriteValue(const Vec4& v, int n) {
    if (n == 1) return v.x;
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

}  // namespace

Vec4 AnimationClip::Track::Evaluate(float time) const {
    if (keys.empty()) return Vec4(0);
    // These two returns also cover a track with a single key. Past them the time lies strictly
    // between the first and last keys, so the search below finds a key that has another before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    // The earlier key holds until the next one's time is reached: with keys at 0 and 0.4, time
    // 0.39 still gives the first value.
    if (stepped) return a.value;
    const float span = b.time - a.time;
    // Keys at 0.2 and 0.5 sampled at 0.35 give 0.15 / 0.3 = 0.5. Where two inner keys share a
    // time, the search passes both, so the value jumps to the later one.
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    const float e = EaseValue(curve, u);
    // The result is not clamped: an overshooting curve such as OutBack can carry the value past
    // the later key for a while.
    return a.value + (b.value - a.value) * e;
}

bool AnimationClip::FromJson(const json& j, AnimationClip& out, std::string& error) {
    // Starts from a blank clip, so after a failure `out` holds what was read up to that point and
    // not its former content.
    out = AnimationClip();
    auto fail = [&error](std::string what) {
        error = std::move(what);
        return false;
    };
    if (!j.is_object()) return fail("a clip object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return fail("a clip with a \"name\"");
    out.name = j["name"].get<std::string>();
    const std::string where = "clip \"" + out.name + "\"";
    // A misspelt key is an error at clip level only; extra keys inside tracks, keys and events are
    // ignored.
    for (auto& [key, value] : j.items())
        if (key != "name" && key != "length" && key != "wrapMode" && key != "tracks" && key != "events")
            return fail(where + ": unknown key \"" + key + "\"");
    if (j.contains("wrapMode")) {
        const json& w = j["wrapMode"];
        bool found = false;
        // The mode may be given by name or by number: "Loop" and 1 mean the same.
        for (int i = 0; i < 4; ++i)
            if ((w.is_string() && w.get<std::string>() == kWrapModes[i]) || (w.is_number_integer() && w.get<int>() == i)) {
                out.wrapMode = static_cast<WrapMode>(i);
                found = true;
            }
        if (!found) return fail(where + ": \"wrapMode\" is one of Once, Loop, PingPong, ClampForever");
    }
    // The latest time seen in any key or event, used as the length when the content gives none.
    float last = 0;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) return fail(where + ": \"tracks\" is an array");
        for (size_t ti = 0; ti < j["tracks"].size(); ++ti) {
            const json& tj = j["tracks"][ti];
            const std::string tw = where + " track " + std::to_string(ti);
            if (!tj.is_object()) return fail(tw + ": a track object");
            Track t;
            if (tj.contains("path")) {
                if (!tj["path"].is_string()) return fail(tw + ": \"path\" is a text");
                t.path = tj["path"].get<std::string>();
            }
            if (!tj.contains("property") || !tj["property"].is_string()) return fail(tw + ": a \"property\" name");
            t.property = tj["property"].get<std::string>();
            t.propertyId = AnimationBindings::Find(t.property);
            if (t.propertyId < 0)
                return fail(tw + ": unknown property \"" + t.property + "\" (known: " + AnimationBindings::KnownNames() + ")");
            // The binding's own setting comes first and "curve" can only switch stepping on. An
            // "active" track with "curve": "Linear" therefore stays stepped.
            t.stepped = AnimationBindings::IsStepped(t.propertyId);
            if (tj.contains("curve")) {
                const std::string c = tj["curve"].is_string() ? tj["curve"].get<std::string>() : "";
                if (c == "Step") {
                    t.stepped = true;
                } else {
                    auto it = std::find_if(std::begin(kCurves), std::end(kCurves), [&c](const NamedEase& n) { return c == n.name; });
                    if (it == std::end(kCurves)) return fail(tw + ": unknown \"curve\" \"" + c + "\"");
                    t.curve = it->ease;
                }
            }
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
                return fail(tw + ": \"keys\" is a non-empty array");
            const int n = AnimationBindings::Components(t.propertyId);
            for (size_t ki = 0; ki < tj["keys"].size(); ++ki) {
                const json& kj = tj["keys"][ki];
                const std::string kw = tw + " key " + std::to_string(ki);
                if (!kj.is_object() || !kj.contains("t") || !kj["t"].is_number() || !kj.contains("v"))
                    return fail(kw + ": a key {\"t\": seconds, \"v\": value}");
                Key k;
                k.time = kj["t"].get<float>();
                // The second test also refuses a time that became infinite as a float.
                if (k.time < 0 || !std::isfinite(k.time)) return fail(kw + ": time below 0");
                // Equal times pass, which lets a track change at once: two keys at 0.3 make a jump
                // there. Evaluate's binary search depends on this order.
                if (!t.keys.empty() && k.time < t.keys.back().time) return fail(kw + ": times must not go back");
                std::string e = ReadValue(kj["v"], n, k.value);
                if (!e.empty()) return fail(kw + ": \"" + t.property + "\" expects " + e);
                t.keys.push_back(k);
                // Runs across all tracks, so the longest one counts.
                last = std::max(last, k.time);
            }
            out.tracks.push_back(std::move(t));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) return fail(where + ": \"events\" is an array");
        for (size_t ei = 0; ei < j["events"].size(); ++ei) {
            const json& ej = j["events"][ei];
            const std::string ew = where + " event " + std::to_string(ei);
            if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() || !ej.contains("function") ||
                !ej["function"].is_string())
                return fail(ew + ": an event {\"time\": seconds, \"function\": name}");
            AnimationEvent ev;
            ev.time = ej["time"].get<float>();
            if (ev.time < 0 || !std::isfinite(ev.time)) return fail(ew + ": time below 0");
            ev.functionName = ej["function"].get<std::string>();
            if (ej.contains("string")) {
                if (!ej["string"].is_string()) return fail(ew + ": \"string\" is a text");
                ev.stringParameter = ej["string"].get<std::string>();
            }
            if (ej.contains("float")) {
                if (!ej["float"].is_number()) return fail(ew + ": \"float\" is a number");
                ev.floatParameter = ej["float"].get<float>();
            }
            if (ej.contains("int")) {
                if (!ej["int"].is_number_integer()) return fail(ew + ": \"int\" is a whole number");
                ev.intParameter = ej["int"].get<int>();
            }
            out.events.push_back(std::move(ev));
            last = std::max(last, out.events.back().time);
        }
        // Events may be listed in any order in content. The sort is stable, so events with the
        // same time keep their listed order.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (j.contains("length")) {
        // A length shorter than the last key is accepted; WrapTime then stays within the length,
        // so the later part of the tracks is not reached.
        if (!j["length"].is_number() || j["length"].get<float>() < 0) return fail(where + ": \"length\" is seconds, 0 or more");
        out.length = j["length"].get<float>();
    } else {
        // With the last key at 0.5 and an event at 0.6 the length is 0.6; a clip with neither keys
        // nor events gets 0.
        out.length = last;
    }
    return true;
}

json AnimationClip::ToJson() const {
    // The length is always written, so one that was derived on reading becomes explicit in the
    // output.
    json j = {{"name", name}, {"length", length}, {"wrapMode", kWrapModes[int(wrapMode)]}};
    json tj = json::array();
    for (const Track& t : tracks) {
        json one = {{"path", t.path}, {"property", t.property}};
        // "active" takes the other branch because its binding makes it stepped again on reading,
        // whatever curve is named. For other stepped tracks the easing is dropped, as it has no
        // effect.
        if (t.stepped && t.property != "active") {
            one["curve"] = "Step";
        } else {
            for (const auto& c : kCurves)
                if (c.ease == t.curve) one["curve"] = c.name;
        }
        // A track built in code may have no resolved id; all four values are written then, so that
        // none is lost.
        const int n = t.propertyId >= 0 ? AnimationBindings::Components(t.propertyId) : 4;
        json keys = json::array();
        for (const Key& k : t.keys) keys.push_back({{"t", k.time}, {"v", WriteValue(k.value, n)}});
        one["keys"] = keys;
        tj.push_back(one);
    }
    j["tracks"] = tj;
    json ej = json::array();
    for (const AnimationEvent& e : events) {
        json one = {{"time", e.time}, {"function", e.functionName}};
        // Parameters at their defaults are left out; reading restores them because a new
        // AnimationEvent starts with the same values.
        if (!e.stringParameter.empty()) one["string"] = e.stringParameter;
        if (e.floatParameter != 0) one["float"] = e.floatParameter;
        if (e.intParameter != 0) one["int"] = e.intParameter;
        ej.push_back(one);
    }
    j["events"] = ej;
    return j;
}

float AnimationClip::WrapTime(float playTime) const {
    // Also guards the modes below, where fmod by a length of 0 would give NaN.
    if (length <= 0) return 0;
    switch (wrapMode) {
        // With length 2, play time 5 gives 1, and exactly 2 gives 0, so a loop never returns its
        // full length. Negative times count as 0, as fmod would keep their sign.
        case WrapMode::Loop: return std::fmod(std::max(playTime, 0.0f), length);
        case WrapMode::PingPong: {
            // One cycle runs forward and back, twice the length. With length 2, play time 5 leaves
            // 1 and gives 1 on the way forward; play time 7 leaves 3 and gives 4 - 3 = 1 on the
            // way back.
            const float cycle = std::fmod(std::max(playTime, 0.0f), 2 * length);
            return cycle <= length ? cycle : 2 * length - cycle;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: break;
    }
    // Both modes hold the end here: with length 2, play time 5 gives 2. This function draws no
    // difference between them.
    return std::clamp(playTime, 0.0f, length);
}

std::string FieldCodec<AnimationClip>::Check(const json& j, std::vector<FieldReference>&) {
    // Parsed into a clip that is thrown away, just for the error text. The reference list is left
    // untouched, as the reader collects no object references.
    AnimationClip clip;
    std::string error;
    return AnimationClip::FromJson(j, clip, error) ? "" : "an animation clip (" + error + ")";
}

void FieldCodec<AnimationClip>::Read(const json& j, AnimationClip& v, const ObjectResolver&) {
    std::string error;
    // Depends on Check having accepted the same JSON: a failure here would go unreported and leave
    // `v` partly filled.
    AnimationClip::FromJson(j, v, error);  // checked before
}

}  // namespace nl
