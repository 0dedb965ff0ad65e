#pragma once
// Scene objects: a name, tag, layer (0-31), activation, a Transform and components.
// Objects belong to a scene (roots) or to their parent (children); ObjRef handles refer to them
// weakly. Destroy only queues: the engine runs OnDisable/OnDestroy and frees the object at the
// end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace nl {

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    /// Creates an active object under `parent` (local placement at the origin), or as a root of
    /// the active scene when there is no parent.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Same, with a given transform kind (the UI's rect transforms).
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics and render layer, 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself, every parent active, and its scene activated.
    bool activeInHierarchy() const;
    /// Activates or deactivates the object; callbacks of its subtree follow at once.
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }
    Scene* scene() const;

    /// Adds a component: Awake and OnEnable run at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// Adds an already made component (content loading).
    Component* AddComponentShared(std::shared_ptr<Component> component);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// First component of type T on this object or its descendants (depth first, child order).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The same into `out` (emptied first), so a caller can reuse its list.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// First component of type T on this object or its descendants (depth first, child order) for
    /// which `match(T*)` holds; looks without making a list.
    template <class T, class F> T* FindInChildren(const F& match, bool includeInactive = false) const;
    /// First component of type T on this object or its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    /// True once the engine has destroyed the object (handles read as null).
    bool IsDestroyed() const { return destroyed_; }
    /// True from the Destroy call on (the object still exists until the end of the frame).
    bool IsDestroyQueued() const { return destroyQueued_; }

    /// Active object found by name, or by path "a/b/c" from a root, in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    /// Every active object with that tag in the loaded scenes.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    GameObject(std::string name, std::shared_ptr<Transform> transform);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject*);
    /// Callbacks for a subtree that just became active / inactive in the hierarchy.
    static void ActivateTree(GameObject& go);
    static void DeactivateTree(GameObject& go);
    static GameObject* CreateWithTransform(std::string name, std::shared_ptr<Transform> tr, Transform* parent);
    static void ForEachLoaded(const std::function<bool(GameObject&)>& fn, bool includeInactive);
    void AttachComponent(const std::shared_ptr<Component>& c);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;  // scene of the root of this object's tree
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;  // [0] is the transform
};

/// Queues the object (and its subtree) for destruction at the end of this frame, or after
/// `delay` seconds of scaled time.
void Destroy(GameObject* object, float delay = 0);
/// Queues one component for destruction (a Transform cannot be destroyed alone).
void Destroy(Component* component, float delay = 0);
/// Moves the root of `object`'s tree into the persistent scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

// ---- templates ---------------------------------------------------------------------------

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return CreateWithTransform(std::move(name), std::make_shared<TTransform>(), parent);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    c->frameCallbacks_ = Component::FrameCallbacksOf<T>();
    T* raw = c.get();
    AttachComponent(c);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (int i = 0; i < transform_->childCount(); ++i) {
        transform_->GetChild(i)->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T, class F>
T* GameObject::FindInChildren(const F& match, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get()); t && match(t)) return t;
    }
    for (int i = 0; i < transform_->childCount(); ++i)
        if (T* t = transform_->GetChild(i)->gameObject().template FindInChildren<T>(match, includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>([](const T*) { return true; }, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren(out, includeInactive, false);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachLoaded([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return true;
        for (auto& c : go.components_)
            if (!c->destroyed_ && (includeInactive || c->IsEnabled()))
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    return false;
                }
        return true;
    }, includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachLoaded([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return true;
        for (auto& c : go.components_)
            if (!c->destroyed_ && (includeInactive || c->IsEnabled()))
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    }, includeInactive);
    return out;
}

// Component's lookups forward to its object.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent(bool inc) const { return gameObject_->GetComponentInParent<T>(inc); }

}  // namespace nl
