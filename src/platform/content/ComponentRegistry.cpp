/*
 * Keeps one process-wide map from type name to entry and turns components and colours into JSON.
 * Registration fills the map through Add, lookups read it under the same mutex, and WriteFields
 * goes from a component's dynamic type to its entry and lets each field produce its own value. The
 * mutex covers the map alone: entries leave as plain references and pointers, and their fields are
 * filled and read without it.
 */
#include "platform/content/ComponentRegistry.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace nl {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<ComponentRegistry::Entry>> byName;
};

// Built on the first call, so registrations running during static initialisation find a live map
// whichever file comes first.
Registry& Reg() {
    static Registry r;
    return r;
}

// Takes '#' plus 6 or 8 hex digits and writes out only on success. "#FF8000" gives 255, 128, 0 and
// keeps the preset alpha of 255.
bool ParseHex(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[1 + i * 2 + k];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            byte = byte * 16 + unsigned(d);
        }
        v[i] = byte;
    }
    out = Color::FromBytes(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    return true;
}

}  // namespace

const ComponentRegistry::Field* ComponentRegistry::Entry::FindField(const std::string& name) const {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

ComponentRegistry::Entry& ComponentRegistry::Add(const std::string& typeName, std::type_index type) {
    std::lock_guard lock(Reg().mutex);
    auto e = std::make_unique<Entry>();
    e->typeName = typeName;
    e->type = type;
    Entry& ref = *e;
    // A repeated name destroys the earlier entry, and pointers to it with it. Other entries keep
    // their address, since the map owns them through unique_ptr.
    Reg().byName[typeName] = std::move(e);
    return ref;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& typeName) {
    std::lock_guard lock(Reg().mutex);
    auto it = Reg().byName.find(typeName);
    return it == Reg().byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::Entry* ComponentRegistry::FindByType(std::type_index type) {
    std::lock_guard lock(Reg().mutex);
    for (auto& [name, e] : Reg().byName)
        if (e->type == type) return e.get();
    return nullptr;
}

std::vector<std::string> ComponentRegistry::TypeNames() {
    std::lock_guard lock(Reg().mutex);
    std::vector<std::string> out;
    for (auto& [name, e] : Reg().byName) out.push_back(name);
    return out;
}

nlohmann::json ComponentRegistry::WriteFields(const Component& component) {
    nlohmann::json out = nlohmann::json::object();
    // typeid of a reference gives the dynamic type, and the match is exact: a class derived from a
    // registered one needs its own registration.
    const Entry* e = FindByType(typeid(component));
    if (!e) return out;
    for (const auto& f : e->fields) out[f.name] = f.write(component);
    return out;
}

std::string JsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a number with a fraction";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "a whole number";
        default: return "an unusable value";
    }
}

std::string FieldCodec<Color>::Check(const nlohmann::json& j, std::vector<FieldReference>&) {
    const char* expected = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or 3-4 numbers 0..1)";
    if (j.is_string()) {
        Color c;
        return ParseHex(j.get<std::string>(), c) ? "" : expected;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) return expected;
        return "";
    }
    return expected;
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, const ObjectResolver&) {
    if (j.is_string()) {
        ParseHex(j.get<std::string>(), v);
        return;
    }
    // Counts on Check having passed: three or four numbers, alpha 1 when the fourth is absent.
    v = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
}

nlohmann::json FieldCodec<Color>::Write(const Color& v) {
    // Clamping keeps each channel within two hex digits, and adding 0.5 rounds: 0.5 becomes 127.5
    // + 0.5 = 128, written "80".
    auto b = [](float x) { return int(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(v.r), b(v.g), b(v.b), b(v.a));
    return std::string(buf);
}

}  // namespace nl
