/*
 * Turns physics settings records into JSON and back from a single list of fields per type. Each
 * VisitFields overload hands its callback a key and a reference to the member, and RecordCodec
 * runs that list to check, read or write, passing each value to the FieldCodec of the member's
 * type. A further record type needs its own VisitFields overload and FieldCodec specialisation.
 */
#pragma once
// Engine-internal: how the physics settings records are written in prefab and scene files, as JSON
// objects with one key per field (keys left out keep their defaults).

#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/VehicleSettings.h"
#include "platform/physics/WheelFrictionCurve.h"

namespace nl {

template <class F> void VisitFields(WheelFrictionCurve& c, F&& f) {
    f("extremumSlip", c.extremumSlip);
    f("extremumValue", c.extremumValue);
    f("asymptoteSlip", c.asymptoteSlip);
    f("asymptoteValue", c.asymptoteValue);
    f("stiffness", c.stiffness);
}

template <class F> void VisitFields(JointSpring& s, F&& f) {
    f("spring", s.spring);
    f("damper", s.damper);
    f("targetPosition", s.targetPosition);
}

// The strings are the keys in saved files: after a rename, old files still pass Check, but the
// value under the old key is ignored.
template <class F> void VisitFields(VehicleSettings& s, F&& f) {
    f("mass", s.mass);
    f("centerOfMass", s.centerOfMass);
    f("engineTorque", s.engineTorque);
    f("gearRatios", s.gearRatios);
    f("finalDriveRatio", s.finalDriveRatio);
    f("boostTorqueMultiplier", s.boostTorqueMultiplier);
    f("frontWheelDrive", s.frontWheelDrive);
    f("rearWheelDrive", s.rearWheelDrive);
    f("brakeTorque", s.brakeTorque);
    f("handbrakeTorque", s.handbrakeTorque);
    f("maxSteerAngle", s.maxSteerAngle);
    f("dragCoefficient", s.dragCoefficient);
    f("downforce", s.downforce);
    f("overspeedDeceleration", s.overspeedDeceleration);
    f("airLevelling", s.airLevelling);
    f("airSpinDamping", s.airSpinDamping);
    f("gravityScale", s.gravityScale);
    f("gripGrace", s.gripGrace);
    f("maxSpeedLimit", s.maxSpeedLimit);
    f("explosionForce", s.explosionForce);
}

/// A settings record as a JSON object of its fields.
template <class S>
struct RecordCodec {
    // Returns an empty string when the JSON fits, otherwise what was expected. The first bad field
    // ends the checking, so refs may then be only partly filled. If the codec for "mass" answered
    // "a number", the result would be "mass" as a number, with the key in quotes.
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>& refs) {
        if (!j.is_object()) return "an object";
        // Serves only to give the visitor members whose types select the codecs.
        S probe{};
        std::string error;
        VisitFields(probe, [&](const char* name, auto& member) {
            auto it = j.find(name);
            if (!error.empty() || it == j.end()) return;
            std::string e = FieldCodec<std::decay_t<decltype(member)>>::Check(*it, refs);
            if (!e.empty()) error = std::string("\"") + name + "\" as " + e;
        });
        return error;
    }
    // A missing key leaves the member as it was, so defaults survive only if the caller passes in
    // a record that holds them.
    static void Read(const nlohmann::json& j, S& s, const ObjectResolver& resolve) {
        VisitFields(s, [&](const char* name, auto& member) {
            if (auto it = j.find(name); it != j.end())
                FieldCodec<std::decay_t<decltype(member)>>::Read(*it, member, resolve);
        });
    }
    static nlohmann::json Write(const S& s) {
        nlohmann::json o = nlohmann::json::object();
        // VisitFields takes a non-const reference, so a const record has to be copied first.
        S copy = s;
        VisitFields(copy, [&](const char* name, auto& member) {
            o[name] = FieldCodec<std::decay_t<decltype(member)>>::Write(member);
        });
        return o;
    }
};

template <> struct FieldCodec<WheelFrictionCurve> : RecordCodec<WheelFrictionCurve> {};
template <> struct FieldCodec<JointSpring> : RecordCodec<JointSpring> {};
template <> struct FieldCodec<VehicleSettings> : RecordCodec<VehicleSettings> {};

}  // namespace nl
