/*
 * Keeps the game's scenes and their life cycle in one static state that the SceneManager calls
 * share. A scene enters the list through BeginSceneLoad, dormant, or through CreateScene, loaded
 * at once; ActivateScene wakes its objects and tells the loaded listeners. UnloadScene destroys
 * the objects, then parks the Scene in a second list until FreeUnloaded deletes it, so pointers to
 * it outlive the unload. The persistent scene is held apart from both lists until Reset.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nl {

namespace {

struct SceneState {
    std::vector<std::unique_ptr<Scene>> scenes;  // every scene not yet freed, in creation order
    // Out of `scenes` but still allocated, for callers that hold a Scene pointer; FreeUnloaded
    // empties it.
    std::vector<std::unique_ptr<Scene>> unloaded;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    Scene* creation = nullptr;
    int nextHandle = 1;
    int nextListener = 1;
    std::map<int, SceneManager::LoadedListener> loaded;
    std::map<int, SceneManager::UnloadedListener> unloadedListeners;
};

SceneState& S() {
    static SceneState s;
    return s;
}

}  // namespace

// Gives a copy of the list as plain pointers, so a caller can destroy roots while it loops. Roots
// already destroyed but still listed are left out.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

// There are no objects to wake, so the scene counts as loaded without ActivateScene and no
// listener is called. It becomes active only if no other scene is.
Scene* SceneManager::CreateScene(std::string name) {
    Scene* scene = BeginSceneLoad(std::move(name));
    scene->activated_ = true;
    if (!S().active) S().active = scene;
    return scene;
}

Scene* SceneManager::BeginSceneLoad(std::string name) {
    auto& s = S();
    s.scenes.push_back(std::make_unique<Scene>(std::move(name), s.nextHandle++));
    return s.scenes.back().get();
}

void SceneManager::ActivateScene(Scene* scene, LoadSceneMode mode) {
    if (!scene || scene->unloaded_) return;
    if (mode == LoadSceneMode::Single) {
        // LoadedScenes returns a copy, which stays valid while UnloadScene erases from the real
        // list. Dormant scenes are not in it and so stay.
        for (Scene* other : LoadedScenes())
            if (other != scene) UnloadScene(other);
    }
    // A scene that was already activated only becomes the active one; its objects are not woken a
    // second time.
    bool wasActivated = scene->activated_;
    scene->activated_ = true;
    S().active = scene;
    if (!wasActivated) {
        for (GameObject* root : scene->GetRootGameObjects())
            if (root->activeSelf()) GameObject::ActivateTree(*root);
        Engine::KeepRoomOnLists();
    }
    // Walks a copy, so a listener may add or remove listeners meanwhile.
    auto listeners = S().loaded;
    for (auto& [id, fn] : listeners) fn(scene, mode);
}

void SceneManager::UnloadScene(Scene* scene) {
    auto& s = S();
    if (!scene || scene->unloaded_) return;
    if (scene->persistent_) {
        Log::Error("the persistent scene cannot be unloaded");
        return;
    }
    for (GameObject* root : scene->GetRootGameObjects()) Engine::DestroyObjectNow(*root);
    scene->unloaded_ = true;
    scene->activated_ = false;
    if (s.active == scene) {
        s.active = nullptr;
        // No break here, so the last loaded scene in the list wins: with A, B and C loaded and the
        // active C unloaded, B becomes active.
        for (auto& other : s.scenes)
            if (other.get() != scene && other->isLoaded()) s.active = other.get();
    }
    if (s.creation == scene) s.creation = nullptr;
    auto listeners = s.unloadedListeners;
    for (auto& [id, fn] : listeners) fn(scene);
    // The Scene object itself stays valid until the end of the frame.
    for (auto it = s.scenes.begin(); it != s.scenes.end(); ++it)
        if (it->get() == scene) {
            s.unloaded.push_back(std::move(*it));
            s.scenes.erase(it);
            break;
        }
}

void SceneManager::FreeUnloaded() { S().unloaded.clear(); }

Scene* SceneManager::GetActiveScene() {
    auto& s = S();
    if (!s.active) {
        for (auto& scene : s.scenes)
            if (scene->isLoaded()) s.active = scene.get();
        if (!s.active) s.active = CreateScene("Untitled");
    }
    return s.active;
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene && scene->isLoaded()) S().active = scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // Dormant scenes are found too, the persistent one is not; of two with the same name the older
    // is returned.
    for (auto& scene : S().scenes)
        if (scene->name_ == name) return scene.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& scene : S().scenes)
        if (scene->isLoaded()) out.push_back(scene.get());
    return out;
}

std::vector<Scene*> SceneManager::SearchableScenes() {
    std::vector<Scene*> out = LoadedScenes();
    if (S().persistent) out.push_back(S().persistent.get());
    return out;
}

Scene* SceneManager::PersistentScene() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", s.nextHandle++);
        s.persistent->persistent_ = true;
        s.persistent->activated_ = true;
    }
    return s.persistent.get();
}

Scene* SceneManager::CreationScene() { return S().creation ? S().creation : GetActiveScene(); }

// Remembers the scene set by the scope around it, so scopes nest and must end in reverse order.
SceneManager::CreationScope::CreationScope(Scene* scene) : previous_(S().creation) { S().creation = scene; }
SceneManager::CreationScope::~CreationScope() { S().creation = previous_; }

int SceneManager::AddSceneLoadedListener(LoadedListener fn) {
    int id = S().nextListener++;
    S().loaded[id] = std::move(fn);
    return id;
}

int SceneManager::AddSceneUnloadedListener(UnloadedListener fn) {
    int id = S().nextListener++;
    S().unloadedListeners[id] = std::move(fn);
    return id;
}

// Both kinds of listener draw ids from one counter, so an id is in one map at most; an unknown id
// does nothing.
void SceneManager::RemoveListener(int id) {
    S().loaded.erase(id);
    S().unloadedListeners.erase(id);
}

void SceneManager::Reset() {
    auto& s = S();
    // Taken out first, so a scene made by a destroy callback does not change the vector being
    // walked.
    auto scenes = std::move(s.scenes);
    s.scenes.clear();
    for (auto& scene : scenes) {
        for (GameObject* root : scene->GetRootGameObjects()) Engine::DestroyObjectNow(*root);
        scene->unloaded_ = true;
        s.unloaded.push_back(std::move(scene));
    }
    if (s.persistent) {
        for (GameObject* root : s.persistent->GetRootGameObjects()) Engine::DestroyObjectNow(*root);
        s.unloaded.push_back(std::move(s.persistent));
    }
    s.active = nullptr;
    s.creation = nullptr;
}

}  // namespace nl
