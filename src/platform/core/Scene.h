#pragma once
// Scenes hold root objects. The persistent scene holds objects marked to survive scene loads.
// A scene being loaded by the content store keeps its objects dormant (no callbacks) until it
// is activated; activating in single mode unloads every other scene but the persistent one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nl {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    /// Unique number of this scene for the run.
    int handle() const { return handle_; }
    /// True once activated and until unloaded.
    bool isLoaded() const { return activated_ && !unloaded_; }
    bool activated() const { return activated_; }
    bool IsPersistent() const { return persistent_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return int(roots_.size()); }

    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend void DontDestroyOnLoad(GameObject*);
    std::string name_;
    int handle_ = 0;
    bool activated_ = false;
    bool unloaded_ = false;
    bool persistent_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

class SceneManager {
public:
    /// Creates an empty scene that is loaded and active at once (additive).
    static Scene* CreateScene(std::string name);
    /// Creates a scene for the content store to fill; its objects stay dormant until ActivateScene.
    static Scene* BeginSceneLoad(std::string name);
    /// Activates a filled scene. Single mode first unloads every other scene but the persistent
    /// one. The scene becomes the active scene; Awake/OnEnable run for its objects.
    static void ActivateScene(Scene* scene, LoadSceneMode mode);
    /// Unloads a scene: its objects are destroyed at once (their callbacks run now).
    static void UnloadScene(Scene* scene);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    /// Scenes that are loaded, in load order, without the persistent scene.
    static std::vector<Scene*> LoadedScenes();
    /// Every scene whose objects can be found: the loaded ones and the persistent one.
    static std::vector<Scene*> SearchableScenes();
    /// The scene that holds objects marked DontDestroyOnLoad.
    static Scene* PersistentScene();
    /// New root objects go into this scene (the active one unless a CreationScope says otherwise).
    static Scene* CreationScene();

    using LoadedListener = std::function<void(Scene*, LoadSceneMode)>;
    using UnloadedListener = std::function<void(Scene*)>;
    static int AddSceneLoadedListener(LoadedListener fn);
    static int AddSceneUnloadedListener(UnloadedListener fn);
    static void RemoveListener(int id);

    /// While alive, new root objects are created in `scene` (content loading).
    class CreationScope {
    public:
        explicit CreationScope(Scene* scene);
        ~CreationScope();
        CreationScope(const CreationScope&) = delete;
        CreationScope& operator=(const CreationScope&) = delete;

    private:
        Scene* previous_;
    };

private:
    friend class Engine;
    static void Reset();
    static void FreeUnloaded();
};

}  // namespace nl
