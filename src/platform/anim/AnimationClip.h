#pragma once
// A clip: keyframed tracks of object properties and events at given times.
//
// In content a clip is an object (inline in an Animation or Animator component's "clips"):
//
//     {"name": "SettlementView_in", "wrapMode": "Once", "length": 0.6,
//      "tracks": [{"path": "root", "property": "scale", "curve": "OutBack",
//                  "keys": [{"t": 0, "v": [0, 0, 1]}, {"t": 0.35, "v": [1, 1, 1]}]},
//                 {"path": "root/title", "property": "alpha", "keys": [{"t": 0.2, "v": 0}, {"t": 0.5, "v": 1}]},
//                 {"path": "fx", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.4, "v": true}]}],
//      "events": [{"time": 0.6, "function": "OnViewAnimatoinComplete_Event"}]}
//
// - "path" is relative to the animated object ("" is the object itself).
// - "property" is one of AnimationBindings' names; a key's "v" holds that many numbers (a lone
//   number for one, a "#RRGGBB(AA)" text for a colour, true/false for "active").
// - "curve" blends between keys: "Linear" (default), "Step", or an easing name ("OutBack",
//   "InOutQuad", ...); "active" always steps.
// - "wrapMode": "Once" (stops at the end), "Loop", "PingPong" or "ClampForever" (holds the end).
// - "length" defaults to the last key or event time.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace nl {

class GameObject;

/// An event of a clip: at `time` the player calls OnAnimationEvent on the receivers of its object.
struct AnimationEvent {
    float time = 0;              ///< s from the clip's start
    std::string functionName;    ///< what the receiver is asked to do
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

enum class WrapMode { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };

struct AnimationClip {
    /// One key: a time and up to four values.
    struct Key {
        float time = 0;  ///< s
        Vec4 value{0};
    };
    /// One animated property of one object of the tree.
    struct Track {
        std::string path;      ///< relative to the animated object
        std::string property;  ///< AnimationBindings name
        int propertyId = -1;   ///< resolved AnimationBindings id
        bool stepped = false;  ///< no blending between keys
        Ease curve = Ease::Linear;
        std::vector<Key> keys;  ///< ascending times
        /// The value at `time` (clamped to the first and last keys).
        Vec4 Evaluate(float time) const;
    };

    std::string name;
    float length = 0;  ///< s
    WrapMode wrapMode = WrapMode::Once;
    std::vector<Track> tracks;
    std::vector<AnimationEvent> events;  ///< ascending times

    /// Reads a clip from its content form; false with `error` set when it does not fit.
    static bool FromJson(const nlohmann::json& j, AnimationClip& out, std::string& error);
    nlohmann::json ToJson() const;
    /// Clip time (0..length) for a play time (s since it started), by the wrap mode.
    float WrapTime(float playTime) const;
};

template <>
struct FieldCodec<AnimationClip> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>& refs);
    static void Read(const nlohmann::json& j, AnimationClip& v, const ObjectResolver&);
    static nlohmann::json Write(const AnimationClip& v) { return v.ToJson(); }
};

}  // namespace nl
