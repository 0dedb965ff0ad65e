/*
 * Builds trees of scene objects, switches whole subtrees on and off, and searches them. Creation
 * links a new object into a parent's child list or a scene's root list, which then holds its
 * owning pointer, and only afterwards activates it. SetActive compares activeInHierarchy before
 * and after the change, and the tree walks report a difference to the engine, parent before
 * children. Name and tag searches share one depth-first walk that ends as soon as its callback
 * returns false.
 */
#include "platform/core/GameObject.h"

#include "platform/core/VectorPool.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace nl {

namespace {

// One pool serves all the tree walks here. A walk keeps its lease while it recurses, so there is
// one list in use for each level of depth.
VectorPool<GameObject*>& ChildLists() {
    static VectorPool<GameObject*> pool;
    return pool;
}

// The children now (callbacks of the walk may add or remove some).
void Children(const GameObject& go, std::vector<GameObject*>& out) {
    // Appends without clearing, so the list must arrive empty. It holds bare pointers: the listed
    // objects must stay allocated until the walk is over.
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) out.push_back(&t.GetChild(i)->gameObject());
}

}  // namespace

void GameObject::ActivateTree(GameObject& go) {
    // Tested again for every child, because a callback run earlier in the walk may have switched
    // off this object or one of its ancestors.
    if (go.destroyed_ || !go.activeInHierarchy()) return;
    Engine::OnActivated(go);
    VectorPool<GameObject*>::Lease children(ChildLists());
    // Listed after the engine call, so that children added by the object's own callbacks are
    // visited too.
    Children(go, *children);
    for (GameObject* child : *children)
        if (child->activeSelf()) ActivateTree(*child);
}

void GameObject::DeactivateTree(GameObject& go) {
    // Unlike ActivateTree, this cannot test activeInHierarchy: SetActive has already cleared the
    // flag at the top, so the whole subtree reads as inactive. Children with their own flag off
    // were inactive before and are skipped.
    if (go.destroyed_) return;
    Engine::OnDeactivated(go);
    VectorPool<GameObject*>::Lease children(ChildLists());
    Children(go, *children);
    for (GameObject* child : *children)
        if (child->activeSelf()) DeactivateTree(*child);
}

GameObject::GameObject(std::string name, std::shared_ptr<Transform> transform) : name_(std::move(name)) {
    // The bare pointer and the back link are set first, since the move below empties the
    // parameter.
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), std::make_shared<Transform>(), parent);
}

GameObject* GameObject::CreateWithTransform(std::string name, std::shared_ptr<Transform> tr, Transform* parent) {
    auto go = std::make_shared<GameObject>(std::move(name), std::move(tr));
    // Taken before the owning pointer is moved into the parent's or the scene's list.
    GameObject* raw = go.get();
    if (parent) {
        // A child's own scene_ stays null here; scene() and activeInHierarchy() climb to the root
        // and read it there.
        raw->transform_->parent_ = parent;
        parent->children_.push_back(std::move(go));
    } else {
        Scene* scene = SceneManager::CreationScene();
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(go));
    }
    // Must follow the linking above: without a parent or a scene, activeInHierarchy() is false and
    // the new object would get no activation.
    raw->transform_->MarkDirty();
    if (raw->activeInHierarchy()) ActivateTree(*raw);
    return raw;
}

void GameObject::SetLayer(int layer) {
    // A rejected value leaves the old layer in place.
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " is outside 0..31 on '" + name_ + "'");
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    if (destroyed_) return false;
    const GameObject* go = this;
    for (;;) {
        if (!go->activeSelf_) return false;
        Transform* p = go->transform_->parent();
        if (!p) break;
        go = &p->gameObject();
    }
    // Here go is the root. An object without a scene, or in one not yet activated or already
    // unloaded, counts as inactive whatever its flags say.
    return go->scene_ && go->scene_->activated_ && !go->scene_->unloaded_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    bool before = activeInHierarchy();
    activeSelf_ = value;
    // Under an inactive parent both readings are false, so only the flag changes; ActivateTree
    // reads it when the parent is switched on later.
    bool after = activeInHierarchy();
    if (before == after) return;
    if (after)
        ActivateTree(*this);
    else {
        // Deactivate the subtree as it was active before the flag changed.
        DeactivateTree(*this);
    }
}

Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (Transform* p = go->transform_->parent()) go = &p->gameObject();
    return go->scene_;
}

Component* GameObject::AddComponentShared(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    AttachComponent(component);
    return raw;
}

void GameObject::AttachComponent(const std::shared_ptr<Component>& c) {
    if (destroyed_) {
        Log::Error("AddComponent on destroyed object '" + name_ + "'");
        return;
    }
    // The back link and the list entry come before the attach hook, so the hook can already reach
    // its object and be found on it.
    c->gameObject_ = this;
    components_.push_back(c);
    c->OnComponentAttached();
    // Called for the whole object, so an active object goes through OnActivated again with each
    // component added. On an inactive one this waits for ActivateTree.
    if (activeInHierarchy()) Engine::OnActivated(*this);
}

void GameObject::ForEachLoaded(const std::function<bool(GameObject&)>& fn, bool includeInactive) {
    // False from the walk ends the entire search; true means carry on, even when a subtree was
    // skipped.
    std::function<bool(GameObject&)> walk = [&](GameObject& go) {
        if (go.destroyed_) return true;
        // Only the object's own flag is needed for the skip, as its ancestors passed the same
        // test. The scene's state is not covered, which is why callers still ask
        // activeInHierarchy().
        if (!includeInactive && !go.activeSelf_) return true;
        if (!fn(go)) return false;
        VectorPool<GameObject*>::Lease children(ChildLists());
        Children(go, *children);
        for (GameObject* child : *children)
            if (!walk(*child)) return false;
        return true;
    };
    for (Scene* scene : SceneManager::SearchableScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (!walk(*root)) return;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    bool absolute = nameOrPath.front() == '/';
    if (absolute) nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    GameObject* found = nullptr;
    // A leading slash rules this branch out even for a single name: "/a" matches only roots, "a"
    // matches at any depth.
    if (slash == std::string_view::npos && !absolute) {
        ForEachLoaded([&](GameObject& go) {
            if (go.name_ == nameOrPath && go.activeInHierarchy()) {
                found = &go;
                return false;
            }
            return true;
        }, false);
        return found;
    }
    // A path: the first piece names a root, the rest a path below it (or anywhere, when the
    // first piece is not a root).
    std::string_view first = nameOrPath.substr(0, slash);
    // "a/b/c" gives first "a" and rest "b/c". Both "/a" and "a/" leave rest empty, which stands
    // for the named object itself.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    for (Scene* scene : SceneManager::SearchableScenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name_ != first) continue;
            GameObject* go = root;
            if (!rest.empty()) {
                Transform* t = root->transform_->Find(rest);
                go = t ? &t->gameObject() : nullptr;
            }
            // A miss does not end the loop: if two roots are called "a" and only the second has a
            // child "b", "/a/b" still finds it.
            if (go && go->activeInHierarchy()) return go;
        }
    if (absolute) return nullptr;
    ForEachLoaded([&](GameObject& go) {
        if (go.name_ != first || !go.activeInHierarchy()) return true;
        Transform* t = rest.empty() ? go.transform_ : go.transform_->Find(rest);
        if (t && t->gameObject().activeInHierarchy()) {
            found = &t->gameObject();
            return false;
        }
        return true;
    }, false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachLoaded([&](GameObject& go) {
        if (go.tag_ == tag && go.activeInHierarchy()) out.push_back(&go);
        return true;
    }, false);
    return out;
}

void Destroy(GameObject* object, float delay) { Engine::QueueDestroy(object, delay); }
void Destroy(Component* component, float delay) { Engine::QueueDestroy(component, delay); }

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    GameObject& root = object->transform().root()->gameObject();
    Scene* from = root.scene_;
    Scene* to = SceneManager::PersistentScene();
    if (from == to) return;
    bool before = root.activeInHierarchy();
    if (from) {
        auto& roots = from->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == &root) {
                // The pointer is copied into the new list before the old entry is erased, so the
                // object always has an owner. The erase invalidates the iterator, hence the break.
                to->roots_.push_back(*it);
                roots.erase(it);
                break;
            }
    }
    root.scene_ = to;
    // Needed when the old scene was not yet activated: the move itself can make the tree active,
    // and no flag change would report that.
    if (!before && root.activeInHierarchy()) GameObject::ActivateTree(root);
}

}  // namespace nl
