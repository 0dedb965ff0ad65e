/*
 * Applies the current language choice to one element and describes how its picture sizing is
 * stored as JSON. ResetMultilingual does the work, run once from Start and again for each
 * REST_MULTILINGUAL event while the element is enabled. Text and pictures go through setter hooks
 * bound elsewhere, and nothing happens while a hook is unbound.
 */
#include "data/FixedMult.h"

#include "data/MultMgr.h"
#include "frame/MPI.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace nl {

/// Picture sizing as {"isNativeSize", "isRatioSize", "h_w", "fixedValue"}.
template <>
struct FieldCodec<RatioSize> {
    // Returns an empty string when the value is acceptable, otherwise a phrase naming the expected
    // form. Missing keys pass, since Read has a default for each of them.
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        if (!j.is_object()) return "a sizing object";
        for (const char* b : {"isNativeSize", "isRatioSize"})
            if (j.contains(b) && !j[b].is_boolean()) return std::string("a sizing object with \"") + b + "\" true or false";
        if (j.contains("h_w") && !j["h_w"].is_string()) return "a sizing object with \"h_w\" text";
        if (j.contains("fixedValue") && !j["fixedValue"].is_number()) return "a sizing object with a \"fixedValue\" number";
        return "";
    }
    static void Read(const nlohmann::json& j, RatioSize& v, const ObjectResolver&) {
        // value() uses the default only for a missing key and throws on a wrong type, so Read
        // depends on the types that Check demands.
        v.isNativeSize = j.value("isNativeSize", false);
        v.isRatioSize = j.value("isRatioSize", false);
        v.h_w = j.value("h_w", std::string());
        v.fixedValue = j.value("fixedValue", 0.0f);
    }
    static nlohmann::json Write(const RatioSize& v) {
        return {{"isNativeSize", v.isNativeSize}, {"isRatioSize", v.isRatioSize}, {"h_w", v.h_w}, {"fixedValue", v.fixedValue}};
    }
};

NL_REGISTER_COMPONENT(FixedMult, "FixedMult",
                      .Field("multiType", &FixedMult::multiType)
                      .Field("multiName", &FixedMult::multiName)
                      .Field("objs", &FixedMult::objs)
                      .Field("ratioSize", &FixedMult::ratioSize));

void FixedMult::ResetMultilingual() {
    switch (multiType) {
        case MultiLocalizationType::Txt:
            if (!multiName.empty() && textSetter) textSetter(gameObject(), MultMgr::GetText(multiName));
            break;
        case MultiLocalizationType::Pic:
            if (!multiName.empty() && pictureSetter) pictureSetter(gameObject(), multiName, ratioSize);
            break;
        case MultiLocalizationType::Obj: {
            const std::string& code = MultMgr::Instance().multiCountry;
            // Exactly the variants whose name equals the region code are shown. If none matches,
            // the whole group is hidden; empty references are skipped.
            for (auto& obj : objs)
                if (obj) obj->SetActive(obj->name() == code);
            break;
        }
        case MultiLocalizationType::None: break;
    }
}

void FixedMult::OnEnable() { MPI::Instance().AddEventListener<>("REST_MULTILINGUAL", this, &FixedMult::ResetMultilingual); }

void FixedMult::Start() { ResetMultilingual(); }

// Mirrors the registration in OnEnable, with the same event, object and method; without it a
// disabled element would stay registered.
void FixedMult::OnDisable() { MPI::Instance().RemoveEventListener<>("REST_MULTILINGUAL", this, &FixedMult::ResetMultilingual); }

}  // namespace nl
