/*
 * Reads the configuration from JSON and writes it for logs from one table of fields. Each entry
 * pairs a JSON name with two functions bound to a member, so FromJson and ToSafeJson are plain
 * loops over that table. A member without an entry is neither read nor logged. Reading is
 * tolerant: a field that is absent or of the wrong type leaves its member as it was.
 */
#include "sdk/AppConfigAsset.h"

#include <functional>
#include <vector>

namespace Nimbo {
namespace {

// One field: how to read it from JSON and write it for logs.
struct Field {
    const char* name;
    // True has ToSafeJson mask the value.
    bool credential;
    // Returns false on a wrong JSON type, before the member is touched.
    std::function<bool(AppConfigAsset&, const nlohmann::json&)> read;
    std::function<nlohmann::ordered_json(const AppConfigAsset&)> write;
};

// The member's type picks the accepted JSON kind at compile time, with no conversion between
// kinds: a bool member refuses 1, and a string member refuses 5.
template <class T>
Field Plain(const char* name, T AppConfigAsset::*member, bool credential = false) {
    return Field{name, credential,
                 [member](AppConfigAsset& a, const nlohmann::json& v) {
                     if constexpr (std::is_same_v<T, std::string>) {
                         if (!v.is_string()) return false;
                     } else if constexpr (std::is_same_v<T, bool>) {
                         if (!v.is_boolean()) return false;
                     } else {
                         // Whole numbers only: 3 is accepted, while 3.0 is parsed as a fraction
                         // and refused.
                         if (!v.is_number_integer()) return false;
                     }
                     a.*member = v.get<T>();
                     return true;
                 },
                 [member](const AppConfigAsset& a) { return nlohmann::ordered_json(a.*member); }};
}

// Enums travel as their integer values: 2 is cast to the enum on reading and written back as 2,
// while the text "2" is refused.
template <class E>
Field Enum(const char* name, E AppConfigAsset::*member) {
    return Field{name, false,
                 [member](AppConfigAsset& a, const nlohmann::json& v) {
                     if (!v.is_number_integer()) return false;
                     a.*member = static_cast<E>(v.get<int>());
                     return true;
                 },
                 [member](const AppConfigAsset& a) { return nlohmann::ordered_json(static_cast<int>(a.*member)); }};
}

const std::vector<Field>& Fields() {
    using A = AppConfigAsset;
    // Built once, on first use. The order here is the order of the fields in the log output and of
    // the names in an error message. A new entry holding a secret needs the `true` at its end.
    static const std::vector<Field> fields = {
        Enum("CHANNEL", &A::CHANNEL),
        Plain("BYTE_DANCE_VIDEO_AD_ID", &A::BYTE_DANCE_VIDEO_AD_ID),
        Plain("BYTE_DANCE_INTERS_AD_ID", &A::BYTE_DANCE_INTERS_AD_ID),
        Plain("VERSION", &A::VERSION),
        Enum("BUILD_TYPE", &A::BUILD_TYPE),
        Plain("BUILD_DATE_TIME", &A::BUILD_DATE_TIME),
        Plain("BYTE_DANCE_ANDROID_CHANNEL_ID", &A::BYTE_DANCE_ANDROID_CHANNEL_ID),
        Plain("DOUYIN_KWAX_CHANNEL_ID", &A::DOUYIN_KWAX_CHANNEL_ID),
        Plain("KUAISHOU_KWAX_CHANNEL_ID", &A::KUAISHOU_KWAX_CHANNEL_ID),
        Plain("KUAISHOU_APP_ID", &A::KUAISHOU_APP_ID),
        Plain("KUAISHOU_GE_IS_ON", &A::KUAISHOU_GE_IS_ON),
        Plain("KUAISHOU_GE_ACCESS_TOKEN", &A::KUAISHOU_GE_ACCESS_TOKEN, true),
        Plain("KUAISHOU_GE_VERSION", &A::KUAISHOU_GE_VERSION),
        Plain("BYTE_DANCE_GE_IS_ON", &A::BYTE_DANCE_GE_IS_ON),
        Plain("BYTE_DANCE_GE_ACCESS_TOKEN", &A::BYTE_DANCE_GE_ACCESS_TOKEN, true),
        Plain("BYTE_DANCE_GE_AES_KEY", &A::BYTE_DANCE_GE_AES_KEY, true),
        Plain("BYTE_DANCE_GE_VERSION", &A::BYTE_DANCE_GE_VERSION),
        Plain("HUAWEI_KWAX_CHANNEL_ID", &A::HUAWEI_KWAX_CHANNEL_ID),
        Plain("HUAWEI_APP_ID", &A::HUAWEI_APP_ID),
        Plain("HUAWEI_KUAIGAME_GE_ACCESS_TOKEN", &A::HUAWEI_KUAIGAME_GE_ACCESS_TOKEN, true),
        Plain("HUAWEI_KUAIGAME_GE_VERSION", &A::HUAWEI_KUAIGAME_GE_VERSION),
        Plain("HUAWEI_KUAIGAME_GE_IS_ON", &A::HUAWEI_KUAIGAME_GE_IS_ON),
        Plain("OPPO_KWAX_CHANNEL_ID", &A::OPPO_KWAX_CHANNEL_ID),
        Plain("BILIBILI_KWAX_CHANNEL_ID", &A::BILIBILI_KWAX_CHANNEL_ID),
        Plain("BILIBILI_GE_ACCESS_TOKEN", &A::BILIBILI_GE_ACCESS_TOKEN, true),
        Plain("BILIBILI_GE_VERSION", &A::BILIBILI_GE_VERSION),
        Plain("BILIBILI_GE_IS_ON", &A::BILIBILI_GE_IS_ON),
    };
    return fields;
}

}  // namespace

// Writes into `out` field by field without resetting it, so the caller supplies the defaults. Text
// that is not an object leaves `out` unchanged.
bool AppConfigAsset::FromJson(const std::string& text, AppConfigAsset& out, std::string& error) {
    error.clear();
    // With exceptions off, damaged text gives a discarded value, which is not an object; it
    // therefore ends in the same branch as valid JSON such as [1].
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (const Field& f : Fields()) {
        auto it = json.find(f.name);
        // Absent is not an error, and names in the text that the table lacks are ignored.
        if (it == json.end()) continue;
        // Two refused fields give "CHANNEL has the wrong type, VERSION has the wrong type".
        if (!f.read(out, *it)) error += std::string(error.empty() ? "" : ", ") + f.name + " has the wrong type";
    }
    // True even when some fields were refused; `error` is then not empty.
    return true;
}

nlohmann::ordered_json AppConfigAsset::ToSafeJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& f : Fields()) {
        nlohmann::ordered_json v = f.write(*this);
        // A masked field has to be a string, as get would throw on another kind. Any value becomes
        // "***" whatever its length, while an empty one stays empty, so the log still shows
        // whether it was set.
        if (f.credential) v = v.get<std::string>().empty() ? "" : "***";
        out[f.name] = std::move(v);
    }
    return out;
}

}  // namespace Nimbo
