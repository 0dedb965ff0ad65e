/*
 * Loads scenes along three paths. The split load keeps its handle in `_sceneInstance` for the
 * caller to poll and then activate. The managed load runs as a routine, reports through callbacks
 * and shares `loadedScenesDic` with the unload calls. Load blocks until the scene is in and
 * touches neither of the two.
 */
#include "frame/SceneMgr.h"

#include <filesystem>
#include <vector>

#include "content/AALoadMgr.h"
#include "frame/RoutineMgr.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"

namespace nl {

void SceneMgr::LoadSceneAsync(const std::string& _name, bool _activateOnLoad) {
    _sceneInstance = AALoadMgr::Instance().LoadSceneAsync(_name, LoadSceneMode::Single, _activateOnLoad);
}

bool SceneMgr::SceneInstanceIsDone() const { return _sceneInstance.IsDone(); }

ContentHandle SceneMgr::SceneInstanceActivateAsync() {
    ContentHandle h = ContentStore::ActivateSceneAsync(_sceneInstance);
    // Only a failure already known here is logged; a later one has to be read from the returned
    // handle.
    if (h.Status() == AsyncOperationStatus::Failed) Log::Warning("SceneInstanceActivateAsync: " + h.OperationException());
    return h;
}

void SceneMgr::LoadSceneAsync(const std::string& _name, std::function<void()> _cb, LoadSceneMode _loadSceneMode,
                              bool _activateOnLoad, std::function<void()> _failCb) {
    // A refused request runs neither `_cb` nor `_failCb`.
    if (loadedScenesDic.count(_name)) {
        Log::Warning("场景 " + _name + " 已经加载");
        return;
    }
    if (_loadSceneMode == LoadSceneMode::Single) {
        // The addresses are copied first because an unload's callback erases from
        // `loadedScenesDic`, which would break a loop over the map if it ran at once.
        std::vector<std::string> recorded;
        for (const auto& [address, handle] : loadedScenesDic) recorded.push_back(address);
        for (const auto& address : recorded) UnloadSceneAsync(address);
    }
    RoutineMgr::Instance().StartCoroutine(
        LoadRoutine(_name, std::move(_cb), _loadSceneMode, _activateOnLoad, std::move(_failCb)));
}

// The parameters are taken by value: they must live in the routine across its waits, when the
// caller's strings may be gone.
Routine SceneMgr::LoadRoutine(std::string name, std::function<void()> cb, LoadSceneMode mode, bool activate,
                              std::function<void()> failCb) {
    ContentHandle handle = AALoadMgr::Instance().LoadSceneAsync(name, mode, activate);
    // The content store reports every failure through the finished handle, so a failure is
    // checked both at once and after the wait: a failed load is neither recorded nor called back.
    if (handle.Status() == AsyncOperationStatus::Failed && handle.IsDone()) {
        Log::Error("加载游戏主场景失败：" + handle.OperationException());
        if (failCb) failCb();
        co_return;
    }
    while (!handle.IsDone()) co_await NextFrame{};
    if (handle.Status() != AsyncOperationStatus::Succeeded) {
        Log::Error("加载游戏主场景失败：" + handle.OperationException());
        if (failCb) failCb();
        co_return;
    }
    // Recorded before `cb` runs, so the callback already finds the scene in IsSceneLoaded.
    if (mode == LoadSceneMode::Additive) SceneMgr::Instance().loadedScenesDic[name] = handle;
    if (cb) cb();
}

void SceneMgr::UnloadSceneAsync(const std::string& _name) {
    auto it = loadedScenesDic.find(_name);
    if (it == loadedScenesDic.end()) {
        Log::Info("无法卸载 " + _name);
        return;
    }
    ContentHandle handle = it->second;
    AALoadMgr::Instance().UnloadSceneAsync(handle, [_name, handle](bool ok) {
        auto& dic = SceneMgr::Instance().loadedScenesDic;
        if (!ok) {
            Log::Error("Scene " + _name + " 卸载失败");
            return;
        }
        // The entry goes only if it still holds the handle being unloaded; a newer load recorded
        // under the same address stays.
        auto found = dic.find(_name);
        if (found != dic.end() && found->second == handle) dic.erase(found);
    });
}

void SceneMgr::SwitchScene(const std::string& _name) {
    std::vector<std::string> recorded;
    for (const auto& [address, handle] : loadedScenesDic) recorded.push_back(address);
    for (const auto& address : recorded) UnloadSceneAsync(address);
    // The four-argument call picks the managed overload, so `_sceneInstance` is left alone.
    LoadSceneAsync(_name, nullptr, LoadSceneMode::Single, true);
}

bool SceneMgr::IsSceneLoaded(const std::string& sceneAddress) const { return loadedScenesDic.count(sceneAddress) > 0; }

void SceneMgr::Load(const std::string& _name, std::function<void()> _cb) {
    std::string address = _name;
    // A known address wins; otherwise the first scene entry whose file stem matches is taken, so
    // "Game" finds "Assets/QR7740/Scenes/Game.scene". With no match the name itself is passed on
    // as the address.
    if (!ContentStore::Find(address))
        for (const auto& e : ContentStore::Entries())
            if (e.type == "Scene" && std::filesystem::path(e.address).stem() == _name) {
                address = e.address;
                break;
            }
    ContentHandle h = ContentStore::LoadSceneAsync(address, LoadSceneMode::Single, true);
    h.WaitForCompletion();
    if (h.Status() != AsyncOperationStatus::Succeeded) {
        Log::Error("SceneMgr.Load " + _name + ": " + h.OperationException());
        return;
    }
    if (_cb) _cb();
}

}  // namespace nl
