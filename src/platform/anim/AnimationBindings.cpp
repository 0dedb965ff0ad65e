/*
 * Keeps one process-wide table from property names to ordered lists of setters. Clips look a name
 * up once through Find and then use the returned index for everything else; entries are only
 * appended, so an index stays valid. The calls that take a name and KnownNames lock the table,
 * while those that take an index do not, so registration has to be over before clips play.
 */
#include "platform/anim/AnimationBindings.h"

#include <mutex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace nl {
namespace {

struct Binding {
    std::string name;
    int components = 1;
    bool stepped = false;
    std::vector<AnimationBindings::Setter> setters;
};

struct Table {
    std::mutex mutex;
    std::vector<Binding> bindings;
};

// The first registration fixes the number of components; a later one for the same name gets the
// existing entry and its own count is ignored. The reference holds only until the next Add, since
// growing the vector may move the entries.
Binding& Add(Table& t, const std::string& property, int components) {
    for (auto& b : t.bindings)
        if (b.name == property) return b;
    t.bindings.push_back({property, components, false, {}});
    return t.bindings.back();
}

// Runs before any other registration, so these take ids 0 to 3 in this order. Their setters accept
// every object, so one added later under the same name is never reached.
void AddBuiltIns(Table& table) {
    Add(table, "position", 3).setters.push_back([](GameObject& go, const Vec4& v) {
        go.transform().SetLocalPosition(Vec3(v.x, v.y, v.z));
        return true;
    });
    Add(table, "rotation", 3).setters.push_back([](GameObject& go, const Vec4& v) {
        go.transform().SetLocalEulerAngles(Vec3(v.x, v.y, v.z));
        return true;
    });
    Add(table, "scale", 3).setters.push_back([](GameObject& go, const Vec4& v) {
        go.transform().SetLocalScale(Vec3(v.x, v.y, v.z));
        return true;
    });
    Binding& active = Add(table, "active", 1);
    active.stepped = true;
    active.setters.push_back([](GameObject& go, const Vec4& v) {
        const bool on = v.x > 0.5f;
        // The comparison avoids a SetActive call on every frame in which the value holds.
        if (go.activeSelf() != on) go.SetActive(on);
        return true;
    });
}

Table& Bindings() {
    static Table t;
    // The comma expression fills the table once, on first use, so Register also works from static
    // initialisers in other files, whatever order they run in.
    static const bool builtIns = (AddBuiltIns(t), true);
    (void)builtIns;
    return t;
}

}  // namespace

void AnimationBindings::Register(const std::string& property, int components, Setter setter) {
    Table& t = Bindings();
    std::lock_guard lock(t.mutex);
    Add(t, property, components).setters.push_back(std::move(setter));
}

int AnimationBindings::Find(const std::string& property) {
    Table& t = Bindings();
    std::lock_guard lock(t.mutex);
    for (size_t i = 0; i < t.bindings.size(); ++i)
        if (t.bindings[i].name == property) return static_cast<int>(i);
    return -1;
}

// The id must come from a successful Find: it is not range-checked here or in the calls below, so
// -1 has to be filtered out first.
int AnimationBindings::Components(int id) { return Bindings().bindings[size_t(id)].components; }

bool AnimationBindings::IsStepped(int id) { return Bindings().bindings[size_t(id)].stepped; }

const std::string& AnimationBindings::Name(int id) { return Bindings().bindings[size_t(id)].name; }

bool AnimationBindings::Apply(int id, GameObject& target, const Vec4& value) {
    // Registration happens at start-up; afterwards the table is only read.
    for (const auto& set : Bindings().bindings[size_t(id)].setters)
        if (set(target, value)) return true;
    return false;
}

std::string AnimationBindings::KnownNames() {
    Table& t = Bindings();
    std::lock_guard lock(t.mutex);
    std::string out;
    for (const auto& b : t.bindings) out += (out.empty() ? "" : ", ") + b.name;
    return out;
}

}  // namespace nl
