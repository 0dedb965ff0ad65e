/*
 * Checks JSON object trees and turns checked ones into dormant objects that are filled and then
 * activated. Validate runs a shape pass over all roots, which mirrors the JSON as CheckNodes and
 * gathers references, and then a pass that resolves those references. Build works in the same two
 * steps on real objects: BuildNode creates the tree and queues field reads, which run once the
 * tree is complete. BuildNode looks up keys and registry entries without checking them again, so a
 * node must have passed Validate first.
 */
#include "platform/content/ObjectTreeBuilder.h"

#include <functional>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace nl {

namespace {

using nlohmann::json;

/// A node of the file while checking: its JSON, its parent, its place.
struct CheckNode {
    const json* node = nullptr;
    // Not owned: a parent owns its children through `children`, so this stays valid as long as the
    // root is kept.
    const CheckNode* parent = nullptr;
    std::string pointer;  // JSON pointer of the node
    std::vector<std::unique_ptr<CheckNode>> children;
};

std::string NodeName(const json& node) {
    auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string("?");
}

// Empty parts are dropped, so "/a//b/" gives "a", "b", and an empty path gives no parts, which
// makes both resolvers return their starting node.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

/// Walks a relative path over the check tree; null when it leads nowhere.
const CheckNode* ResolveCheck(const CheckNode* from, const std::string& path) {
    // From a node "Body", the path "../Wheel" first steps to the parent and then to that parent's
    // child named "Wheel".
    const CheckNode* cur = from;
    for (const auto& part : SplitPath(path)) {
        if (part == ".") continue;
        if (part == "..") {
            // A root has no parent here, so a path cannot climb out of its own tree or reach
            // another root of the same file.
            cur = cur->parent;
            if (!cur) return nullptr;
            continue;
        }
        const CheckNode* next = nullptr;
        // With duplicate names the first child wins; ResolveBuilt follows the same rule, and both
        // must keep it for a checked reference to mean the same object once built.
        for (const auto& c : cur->children)
            if (NodeName(*c->node) == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

/// Walks a relative path over built objects.
GameObject* ResolveBuilt(GameObject* from, const std::string& path) {
    GameObject* cur = from;
    for (const auto& part : SplitPath(path)) {
        if (part == ".") continue;
        if (part == "..") {
            // A built root may sit under a parent outside the file, so this walk could climb
            // further than ResolveCheck; paths that passed the check do not.
            Transform* p = cur->transform().parent();
            if (!p) return nullptr;
            cur = &p->gameObject();
            continue;
        }
        GameObject* next = nullptr;
        for (int i = 0; i < cur->transform().childCount(); ++i) {
            GameObject& c = cur->transform().GetChild(i)->gameObject();
            if (c.name() == part) {
                next = &c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

// Collects references during Shape and resolves them in References, which therefore has to run
// after Shape has succeeded for the roots. The collected entries point at CheckNodes without
// owning them, so the caller must keep the trees alive until then.
class Checker {
public:
    explicit Checker(const std::string& file) : file_(file) {}

    // Shape pass: builds the check tree and checks everything but references.
    std::unique_ptr<CheckNode> Shape(const json& node, const CheckNode* parent, const std::string& pointer) {
        // Allocated before anything is checked, because children and collected references store
        // this node's address; moving the unique_ptr later does not change it.
        auto cn = std::make_unique<CheckNode>();
        cn->node = &node;
        cn->parent = parent;
        cn->pointer = pointer;
        // The comma expression records the error and then yields null, which each caller up the
        // recursion passes on.
        if (!node.is_object()) return Fail(pointer, "an object node expected, got " + JsonKindName(node)), nullptr;
        if (!node.contains("name") || !node["name"].is_string()) return Fail(pointer, "\"name\" must be a string"), nullptr;
        // Places read like "/0/children/1 (Wheel)": the pointer gives the exact position, the name
        // helps a person find it.
        const std::string where = pointer + " (" + NodeName(node) + ")";
        if (auto it = node.find("tag"); it != node.end() && !it->is_string()) return Fail(where, "\"tag\" must be a string"), nullptr;
        if (auto it = node.find("layer"); it != node.end() &&
            (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31))
            return Fail(where, "\"layer\" must be a whole number 0..31"), nullptr;
        if (auto it = node.find("active"); it != node.end() && !it->is_boolean()) return Fail(where, "\"active\" must be true or false"), nullptr;
        if (auto it = node.find("transform"); it != node.end()) {
            if (!it->is_object()) return Fail(where, "\"transform\" must be an object"), nullptr;
            // Stays null for a plain Transform, and CheckField then reports any key besides the
            // type and the three placement keys as unknown.
            const ComponentRegistry::Entry* kind = nullptr;
            if (auto t = it->find("type"); t != it->end()) {
                if (!t->is_string()) return Fail(where + ".transform", "\"type\" must be a string"), nullptr;
                if (t->get<std::string>() != "Transform") {
                    kind = ComponentRegistry::Find(t->get<std::string>());
                    if (!kind || !kind->isTransform)
                        return Fail(where + ".transform", "unknown transform type \"" + t->get<std::string>() + "\""), nullptr;
                }
            }
            for (auto& [key, value] : it->items()) {
                if (key == "type") continue;
                if (key == "position" || key == "rotation" || key == "scale") {
                    std::vector<FieldReference> none;
                    // Placement is plain numbers, so whatever the codec might list as a reference
                    // is dropped.
                    std::string e = FieldCodec<Vec3>::Check(value, none);
                    if (!e.empty()) return Fail(where + ".transform." + key, "expected " + e + ", got " + JsonKindName(value)), nullptr;
                    continue;
                }
                if (!CheckField(kind, key, value, where + ".transform", cn.get())) return nullptr;
            }
        }
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) return Fail(where, "\"components\" must be an array"), nullptr;
            for (size_t i = 0; i < it->size(); ++i) {
                const json& c = (*it)[i];
                const std::string cw = where + "/components/" + std::to_string(i);
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return Fail(cw, "a component needs a \"type\" text"), nullptr;
                const std::string type = c["type"].get<std::string>();
                const ComponentRegistry::Entry* e = ComponentRegistry::Find(type);
                // Transform kinds are refused here because they replace the object's transform and
                // may only be named under "transform".
                if (!e || e->isTransform) return Fail(cw, "unknown component type \"" + type + "\""), nullptr;
                if (auto f = c.find("fields"); f != c.end()) {
                    if (!f->is_object()) return Fail(cw + " (" + type + ")", "\"fields\" must be an object"), nullptr;
                    for (auto& [key, value] : f->items())
                        if (!CheckField(e, key, value, cw + " (" + type + ")", cn.get())) return nullptr;
                }
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) return Fail(where, "\"children\" must be an array"), nullptr;
            for (size_t i = 0; i < it->size(); ++i) {
                // Handing over cn as the parent lets paths in the child's fields climb with "..".
                auto child = Shape((*it)[i], cn.get(), pointer + "/children/" + std::to_string(i));
                if (!child) return nullptr;
                cn->children.push_back(std::move(child));
            }
        }
        return cn;
    }

    // Reference pass: every reference must lead to an object of the file (with the component).
    bool References() {
        // Runs on finished trees, so a reference may name an object that comes later in the file
        // than its holder.
        for (const auto& r : refs_) {
            const CheckNode* target = ResolveCheck(r.holder, r.ref.path);
            if (!target) return Fail(r.where, "reference \"" + r.ref.path + "\" leads to no object of this file"), false;
            // Without a componentType, it is enough that the object exists.
            if (r.ref.componentType && !HasComponent(*target->node, r.ref))
                return Fail(r.where, "reference \"" + r.ref.path + "\" names an object without the referenced component"), false;
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    struct PendingRef {
        FieldReference ref;
        // The node whose field contains the reference; its path is walked from here.
        const CheckNode* holder;
        std::string where;
    };

    bool CheckField(const ComponentRegistry::Entry* e, const std::string& key, const json& value,
                    const std::string& where, const CheckNode* holder) {
        // A null entry has no fields at all, so the key is reported as unknown.
        const ComponentRegistry::Field* f = e ? e->FindField(key) : nullptr;
        if (!f) return Fail(where, "unknown field \"" + key + "\""), false;
        std::vector<FieldReference> found;
        // An empty result means the value fits; otherwise the text says what was expected and goes
        // into the error.
        std::string expected = f->check(value, found);
        if (!expected.empty()) return Fail(where + "." + key, "expected " + expected + ", got " + JsonKindName(value)), false;
        for (auto& r : found) refs_.push_back({std::move(r), holder, where + "." + key});
        return true;
    }

    // Looks at the JSON only, as no object has been built yet. It reads "type" values without
    // checking their kind, which is fine because Shape has already required them to be strings.
    static bool HasComponent(const json& node, const FieldReference& ref) {
        const std::type_info& type = *ref.componentType;
        // Every object has a transform, even when the file does not mention one.
        if (type == typeid(Transform)) return true;
        if (auto t = node.find("transform"); t != node.end() && t->contains("type")) {
            auto* e = ComponentRegistry::Find((*t)["type"].get<std::string>());
            if (e && e->type == std::type_index(type)) return true;
        }
        auto it = node.find("components");
        if (it == node.end()) return false;
        for (const auto& c : *it) {
            auto* e = ComponentRegistry::Find(c["type"].get<std::string>());
            if (!e) continue;
            // The exact match comes first, which spares making a sample instance in the common
            // case.
            if (e->type == std::type_index(type)) return true;
            // A kind derived from the referenced one (a sample instance tells).
            if (ref.isA && e->create && ref.isA(*e->create())) return true;
        }
        return false;
    }

    bool Fail(const std::string& where, const std::string& what) {
        // Only the first error is kept. A layer of 40 on the first root "Car" reads: file name,
        // then "/0 (Car)", then the problem. The false result suits callers that return bool.
        if (error_.empty()) error_ = file_ + ": " + (where.empty() ? std::string("/") : where) + ": " + what;
        return false;
    }

    std::string file_;
    std::string error_;
    std::vector<PendingRef> refs_;
};

/// Build pass 1: objects, placement, components with plain fields; references are collected.
struct PendingRead {
    Component* component;
    const ComponentRegistry::Field* field;
    const json* value;
    GameObject* holder;
};

GameObject* BuildNode(const json& node, Transform* parent, std::vector<PendingRead>& reads,
                      std::vector<std::pair<GameObject*, bool>>& activations) {
    const std::string name = node["name"].get<std::string>();
    const ComponentRegistry::Entry* kind = nullptr;
    const json* tr = nullptr;
    if (auto it = node.find("transform"); it != node.end()) {
        tr = &*it;
        // Find is not tested for null here: Validate has already refused unknown transform types.
        if (auto t = it->find("type"); t != it->end() && t->get<std::string>() != "Transform")
            kind = ComponentRegistry::Find(t->get<std::string>());
    }
    GameObject* go = kind ? kind->createObject(name, parent) : GameObject::Create(name, parent);
    // Dormant while being filled: no callbacks until every component and field is in place.
    go->SetActive(false);
    // A missing "active" counts as true. Parents enter the list before their children, and Build
    // applies it in reverse.
    activations.emplace_back(go, node.value("active", true));
    if (auto it = node.find("tag"); it != node.end()) go->SetTag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end()) go->SetLayer(it->get<int>());
    if (tr) {
        Transform& t = go->transform();
        // Read wants a resolver, but placement holds no references, so this one finds nothing.
        ObjectResolver none = [](const std::string&) -> GameObject* { return nullptr; };
        Vec3 v;
        // A key that is left out keeps the value the new transform was created with.
        if (auto p = tr->find("position"); p != tr->end()) FieldCodec<Vec3>::Read(*p, v, none), t.SetLocalPosition(v);
        if (auto p = tr->find("rotation"); p != tr->end()) FieldCodec<Vec3>::Read(*p, v, none), t.SetLocalEulerAngles(v);
        if (auto p = tr->find("scale"); p != tr->end()) FieldCodec<Vec3>::Read(*p, v, none), t.SetLocalScale(v);
        // Extra fields of a special transform wait like component fields do, since they may hold
        // references; keys without a registered field are passed over.
        if (kind)
            for (auto& [key, value] : tr->items())
                if (const auto* f = kind->FindField(key)) reads.push_back({&t, f, &value, go});
    }
    if (auto it = node.find("components"); it != node.end()) {
        for (const auto& c : *it) {
            const auto* e = ComponentRegistry::Find(c["type"].get<std::string>());
            std::shared_ptr<Component> comp = e->create();
            // Queued rather than read at once, because a reference may lead to a sibling or child
            // that has not been made yet.
            if (auto f = c.find("fields"); f != c.end())
                for (auto& [key, value] : f->items()) reads.push_back({comp.get(), e->FindField(key), &value, go});
            go->AddComponentShared(comp);
        }
    }
    if (auto it = node.find("children"); it != node.end())
        for (const auto& child : *it) BuildNode(child, &go->transform(), reads, activations);
    return go;
}

}  // namespace

std::string ObjectTreeBuilder::Validate(const json& nodes, const std::string& file) {
    if (!nodes.is_array()) return file + ": /: an array of root objects expected";
    Checker checker(file);
    // Keeps the check trees alive until References has run, since the collected references point
    // into them.
    std::vector<std::unique_ptr<CheckNode>> roots;
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto root = checker.Shape(nodes[i], nullptr, "/" + std::to_string(i));
        if (!root) return checker.error();
        roots.push_back(std::move(root));
    }
    if (!checker.References()) return checker.error();
    return "";
}

GameObject* ObjectTreeBuilder::Build(const json& node, Transform* parent) {
    std::vector<PendingRead> reads;
    std::vector<std::pair<GameObject*, bool>> activations;
    GameObject* root = BuildNode(node, parent, reads, activations);
    // Each path starts from the object that holds the field, so the resolver captures that holder
    // afresh for every read.
    for (const auto& r : reads) {
        GameObject* holder = r.holder;
        ObjectResolver resolve = [holder](const std::string& path) { return ResolveBuilt(holder, path); };
        r.field->read(*r.component, *r.value, resolve);
    }
    // Children first, so that activating the root wakes the whole tree in one pass.
    for (auto it = activations.rbegin(); it != activations.rend(); ++it) it->first->SetActive(it->second);
    return root;
}

}  // namespace nl
