#pragma once
// Serialised components: each component type registers its type name and its serialised fields
// once, in the file that defines it:
//
//     NL_REGISTER_COMPONENT(CarMover, "CarMover",
//         .Field("maxSpeed", &CarMover::maxSpeed)
//         .Field("body", &CarMover::body));
//
// Prefab and scene files then name components by type and hold their fields. A reference field
// (ObjRef<GameObject> or ObjRef<T> of a component) is written as {"ref": "path"}, a path relative
// to the object that holds the component: "" or "." is that object, ".." its parent, "Body/Wheel"
// a descendant, "../Body" a sibling's subtree.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"

namespace nl {

/// What a reference field points at, as the file names it.
struct FieldReference {
    std::string path;                           ///< relative object path
    const std::type_info* componentType = nullptr;  ///< component type, null for an object reference
    /// True when a component is a `componentType` (also a kind derived from it: an Image is a Graphic).
    bool (*isA)(const Component&) = nullptr;
};

/// Resolves a relative path from the object holding a component while a file is instantiated.
using ObjectResolver = std::function<GameObject*(const std::string& path)>;

/// How one field type is checked, read and written. Specialised below for every supported type.
template <class T, class Enable = void>
struct FieldCodec;

/// While a live object tree is copied: each original object and component of the tree mapped to
/// its copy, so references that point inside the tree can be pointed at the copy instead.
struct CopyMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

/// How one field value is copied from a live component to its copy: plain values are assigned,
/// references into the copied tree are re-targeted to the copy, references outside stay.
template <class T>
struct FieldCopier {
    static void Copy(const T& from, T& to, const CopyMap&) { to = from; }
};

/// The registry of serialised component and transform types (static API, filled at start-up).
class ComponentRegistry {
public:
    /// One serialised field of a registered type.
    struct Field {
        std::string name;
        /// Checks a JSON value: "" when it fits, else what was expected. References found are
        /// appended to `refs` so the loader can check their paths before anything is made.
        std::function<std::string(const nlohmann::json&, std::vector<FieldReference>& refs)> check;
        /// Stores a checked value into the component.
        std::function<void(Component&, const nlohmann::json&, const ObjectResolver&)> read;
        /// The field's current value as JSON.
        std::function<nlohmann::json(const Component&)> write;
        /// Copies the field from one live component to another of the same type (Instantiate of
        /// an object in a scene), re-targeting references through `map`.
        std::function<void(const Component& from, Component& to, const CopyMap& map)> copy;
    };
    /// A registered type.
    struct Entry {
        std::string typeName;
        std::type_index type = typeid(void);
        bool isTransform = false;
        std::function<std::shared_ptr<Component>()> create;                       ///< components
        std::function<GameObject*(std::string name, Transform* parent)> createObject;  ///< transforms
        std::vector<Field> fields;
        const Field* FindField(const std::string& name) const;
    };

    /// Fluent registration of one type's fields.
    template <class T>
    class Builder {
    public:
        explicit Builder(Entry& entry) : entry_(&entry) {}
        /// Adds the serialised field `name` stored in `member` (a member of T or of a base of T).
        template <class M, class C>
            requires std::is_base_of_v<C, T>
        Builder& Field(std::string name, M C::*member) {
            ComponentRegistry::Field f;
            f.name = std::move(name);
            f.check = [](const nlohmann::json& j, std::vector<FieldReference>& refs) {
                return FieldCodec<M>::Check(j, refs);
            };
            f.read = [member](Component& c, const nlohmann::json& j, const ObjectResolver& resolve) {
                FieldCodec<M>::Read(j, static_cast<T&>(c).*member, resolve);
            };
            f.write = [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); };
            f.copy = [member](const Component& from, Component& to, const CopyMap& map) {
                FieldCopier<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
            };
            entry_->fields.push_back(std::move(f));
            return *this;
        }

    private:
        Entry* entry_;
    };

    /// Registers component type `T` under `typeName` (a second registration replaces the first).
    template <class T>
    static Builder<T> Register(std::string typeName) {
        static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>);
        Entry& e = Add(typeName, typeid(T));
        e.create = [] {
            auto c = std::make_shared<T>();
            c->frameCallbacks_ = Component::FrameCallbacksOf<T>();
            return std::static_pointer_cast<Component>(c);
        };
        return Builder<T>(e);
    }
    /// Registers a transform kind (RectTransform for UI objects) under `typeName`.
    template <class T>
    static Builder<T> RegisterTransform(std::string typeName) {
        static_assert(std::is_base_of_v<Transform, T>);
        Entry& e = Add(typeName, typeid(T));
        e.isTransform = true;
        e.createObject = [](std::string name, Transform* parent) { return GameObject::CreateWith<T>(std::move(name), parent); };
        return Builder<T>(e);
    }
    /// The entry registered under `typeName`, or null.
    static const Entry* Find(const std::string& typeName);
    /// The entry registered for the C++ type, or null.
    static const Entry* FindByType(std::type_index type);
    /// Names of every registered type (sorted).
    static std::vector<std::string> TypeNames();
    /// The serialised fields of one component as a JSON object ({} for an unregistered type).
    static nlohmann::json WriteFields(const Component& component);

private:
    static Entry& Add(const std::string& typeName, std::type_index type);
};

/// Registers `Type` under `Name` with the fields that follow (".Field(...)" calls), once per
/// program, at start-up. Use it in the file that defines the component, in the component's
/// namespace.
#define NL_REGISTER_COMPONENT(Type, Name, ...)                                                         \
    extern const bool nlRegistered_##Type;                                                            \
    const bool nlRegistered_##Type = (::nl::ComponentRegistry::Register<Type>(Name) __VA_ARGS__, true)
/// Same for a transform kind.
#define NL_REGISTER_TRANSFORM(Type, Name, ...)                                                         \
    extern const bool nlRegistered_##Type;                                                            \
    const bool nlRegistered_##Type = (::nl::ComponentRegistry::RegisterTransform<Type>(Name) __VA_ARGS__, true)
/// Put in the component's header (same namespace): every program that includes the header links
/// the registration, even when the game names the type only in prefab and scene files. (Static
/// libraries otherwise drop an object file nobody calls into, and its registration with it.)
#define NL_COMPONENT_ANCHOR(Type)                                                                       \
    extern const bool nlRegistered_##Type;                                                            \
    [[gnu::used]] static const bool* const nlAnchor_##Type = &nlRegistered_##Type

// ---- field codecs -------------------------------------------------------------------------

/// Short JSON kind names for error texts ("a string", "an array", ...).
std::string JsonKindName(const nlohmann::json& j);

template <>
struct FieldCodec<bool> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        return j.is_boolean() ? "" : "a boolean";
    }
    static void Read(const nlohmann::json& j, bool& v, const ObjectResolver&) { v = j.get<bool>(); }
    static nlohmann::json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        return j.is_number_integer() || j.is_number_unsigned() ? "" : "a whole number";
    }
    static void Read(const nlohmann::json& j, T& v, const ObjectResolver&) { v = j.get<T>(); }
    static nlohmann::json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        return j.is_number_integer() ? "" : "a whole number (enumeration value)";
    }
    static void Read(const nlohmann::json& j, T& v, const ObjectResolver&) { v = static_cast<T>(j.get<long long>()); }
    static nlohmann::json Write(T v) { return static_cast<long long>(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        return j.is_number() ? "" : "a number";
    }
    static void Read(const nlohmann::json& j, T& v, const ObjectResolver&) { v = j.get<T>(); }
    static nlohmann::json Write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        return j.is_string() || j.is_null() ? "" : "a string";
    }
    static void Read(const nlohmann::json& j, std::string& v, const ObjectResolver&) {
        v = j.is_null() ? std::string() : j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

/// Vectors as arrays of 2, 3 or 4 numbers.
template <int N, class V>
struct VectorCodec {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        if (!j.is_array() || j.size() != N) return "an array of " + std::to_string(N) + " numbers";
        for (auto& e : j)
            if (!e.is_number()) return "an array of " + std::to_string(N) + " numbers";
        return "";
    }
    static void Read(const nlohmann::json& j, V& v, const ObjectResolver&) {
        for (int i = 0; i < N; ++i) v[i] = j[i].get<float>();
    }
    static nlohmann::json Write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <> struct FieldCodec<Vec2> : VectorCodec<2, Vec2> {};
template <> struct FieldCodec<Vec3> : VectorCodec<3, Vec3> {};
template <> struct FieldCodec<Vec4> : VectorCodec<4, Vec4> {};

/// Colours as "#RRGGBB" / "#RRGGBBAA" texts or arrays of 3 or 4 numbers 0..1.
template <>
struct FieldCodec<Color> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&);
    static void Read(const nlohmann::json& j, Color& v, const ObjectResolver&);
    static nlohmann::json Write(const Color& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>& refs) {
        if (!j.is_array()) return "an array";
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e = FieldCodec<T>::Check(j[i], refs);
            if (!e.empty()) return "an array of " + e + " (element " + std::to_string(i) + ")";
        }
        return "";
    }
    static void Read(const nlohmann::json& j, std::vector<T>& v, const ObjectResolver& resolve) {
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], resolve);
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
};

/// References: {"ref": "relative/path"} or null (no reference).
template <class T>
struct FieldCodec<ObjRef<T>> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>& refs) {
        if (j.is_null()) return "";
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return "a reference {\"ref\": \"path\"}";
        FieldReference r;
        r.path = j["ref"].get<std::string>();
        if constexpr (!std::is_same_v<T, GameObject>) {
            r.componentType = &typeid(T);
            r.isA = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        }
        refs.push_back(std::move(r));
        return "";
    }
    static void Read(const nlohmann::json& j, ObjRef<T>& v, const ObjectResolver& resolve) {
        if (j.is_null()) {
            v = ObjRef<T>();
            return;
        }
        GameObject* go = resolve(j["ref"].get<std::string>());
        if constexpr (std::is_same_v<T, GameObject>) {
            v = ObjRef<T>(go);
        } else {
            v = ObjRef<T>(go ? go->GetComponent<T>() : nullptr);
        }
    }
    static nlohmann::json Write(const ObjRef<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return {{"ref", v->name()}};
        } else {
            return {{"ref", v->gameObject().name()}};
        }
    }
};

template <class T>
struct FieldCopier<std::vector<T>> {
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyMap& map) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCopier<T>::Copy(from[i], to[i], map);
    }
};

template <class T>
struct FieldCopier<ObjRef<T>> {
    static void Copy(const ObjRef<T>& from, ObjRef<T>& to, const CopyMap& map) {
        T* target = from.get();
        if constexpr (std::is_same_v<T, GameObject>) {
            auto it = map.objects.find(target);
            to = ObjRef<T>(it != map.objects.end() ? it->second : target);
        } else {
            auto it = map.components.find(target);
            to = ObjRef<T>(it != map.components.end() ? dynamic_cast<T*>(it->second) : target);
        }
    }
};

}  // namespace nl
