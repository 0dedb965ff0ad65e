#pragma once
// Loads and unloads the game's scenes by address, keeps the handles of scenes loaded on top of
// others, and offers the boot's split load: load without showing, watch it, then activate.

#include <functional>
#include <map>
#include <string>

#include "frame/SingtonMgr.h"
#include "platform/content/ContentHandle.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace nl {

class SceneMgr : public SingtonMgr<SceneMgr> {
public:
    /// Scene address → load handle, for additive loads only (from their completion to a successful unload).
    std::map<std::string, ContentHandle> loadedScenesDic;
    /// The handle of the last two-argument load (the boot's level load).
    ContentHandle _sceneInstance;

    /// Starts loading `_name` in single mode and keeps the handle in `_sceneInstance`; nothing else.
    void LoadSceneAsync(const std::string& _name, bool _activateOnLoad);
    /// Whether that load has finished (successfully or not).
    bool SceneInstanceIsDone() const;
    /// Activates the scene of that finished load (loaded with activation off); the activation.
    ContentHandle SceneInstanceActivateAsync();
    /// The managed load: refuses a recorded address ("场景 " + name + " 已经加载"); in single mode
    /// first starts unloading every recorded scene; then loads on the routine host, records an
    /// additive load when done and calls `_cb`. A failed load logs "加载游戏主场景失败：" + text
    /// and never calls `_cb`; it calls `_failCb` (when given) instead.
    void LoadSceneAsync(const std::string& _name, std::function<void()> _cb, LoadSceneMode _loadSceneMode,
                        bool _activateOnLoad, std::function<void()> _failCb = nullptr);
    /// Unloads a recorded scene ("无法卸载 " + name when not recorded; "Scene " + name + " 卸载失败"
    /// when the unload fails, keeping the record).
    void UnloadSceneAsync(const std::string& _name);
    /// Unloads every recorded scene, then loads `_name` in single mode with activation.
    void SwitchScene(const std::string& _name);
    /// Whether the address is recorded (only additive loads are).
    bool IsSceneLoaded(const std::string& sceneAddress) const;
    /// Loads a scene by its name (the file name without suffix, or its address) at once, in
    /// single mode, then calls `_cb` if given.
    void Load(const std::string& _name, std::function<void()> _cb);

private:
    static Routine LoadRoutine(std::string name, std::function<void()> cb, LoadSceneMode mode, bool activate,
                               std::function<void()> failCb);
};

}  // namespace nl
