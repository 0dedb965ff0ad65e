#pragma once
// The game's facade over the addressable content store: typed loads by address, template
// instantiation, scene loads, and an optional reference-counted table of shared loads.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/SingtonMgr.h"
#include "platform/content/ContentStore.h"
#include "platform/content/PrefabAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nl {

/// One counted load: its handle and how many users hold it.
struct LoadedAssetInfo {
    ContentHandle handle;  ///< the load handle
    unsigned count = 1;    ///< users holding the load
};

class AALoadMgr : public SingtonMgr<AALoadMgr> {
public:
    /// Cache key → counted load. Key: address + "_" + type name, or each key + "_" then the type name.
    std::map<std::string, LoadedAssetInfo> resDic;

    /// Cache key of one address requested as T.
    template <class T>
    static std::string CacheKey(const std::string& name) {
        return name + "_" + AssetTypeName<T>();
    }
    /// Cache key of a key list requested as T.
    template <class T>
    static std::string CacheKey(const std::vector<std::string>& keys) {
        std::string key;
        for (const auto& k : keys) key += k + "_";
        return key + AssetTypeName<T>();
    }

    /// Loads `name` as a T, uncounted: `callBack(asset)` on success; on failure the warning
    /// `name` + " 资源加载失败" and no callback.
    template <class T>
    void LoadAssetAsync(const std::string& name, std::function<void(std::shared_ptr<T>)> callBack) {
        ContentStore::LoadAssetAsync<T>(name).Completed([name, callBack](const ContentHandle& h) {
            if (h.Status() != AsyncOperationStatus::Succeeded) {
                Log::Warning(name + " 资源加载失败");
                return;
            }
            if (callBack) callBack(h.Result<T>());
        });
    }
    /// Loads `name` as a T, uncounted, passing the handle to `callBack` on success; on failure
    /// the warning `name` + " 资源加载失败". `isCount` has no effect.
    template <class T>
    void LoadAssetAsync(const std::string& name, std::function<void(const ContentHandle&)> callBack, bool isCount) {
        (void)isCount;
        ContentStore::LoadAssetAsync<T>(name).Completed([name, callBack](const ContentHandle& h) {
            if (h.Status() != AsyncOperationStatus::Succeeded) {
                Log::Warning(name + " 资源加载失败");
                return;
            }
            if (callBack) callBack(h);
        });
    }
    /// Counted load of `name` as a T: repeated requests share one load; `callBack(handle)` on
    /// success (at once when the shared load is already done). A failed load logs the warning
    /// key + "资源加载失败" and is forgotten, so the next request loads again.
    template <class T>
    void LoadAssetAsyncCounted(const std::string& name, std::function<void(const ContentHandle&)> callBack) {
        const std::string key = CacheKey<T>(name);
        if (auto it = resDic.find(key); it != resDic.end()) {
            ++it->second.count;
            AttachCounted(it->second.handle, callBack);
            return;
        }
        ContentHandle handle = ContentStore::LoadAssetAsync<T>(name);
        resDic[key] = LoadedAssetInfo{handle, 1};
        handle.Completed([this, key, callBack](const ContentHandle& h) {
            if (h.Status() != AsyncOperationStatus::Succeeded) {
                Log::Warning(key + "资源加载失败");
                ForgetFailed(key, h);
                return;
            }
            if (callBack) callBack(h);
        });
    }
    /// Counted load of every asset matching `keys` combined by `mode`; `callBack` runs once per
    /// asset. The cache key is logged.
    template <class T>
    void LoadAssetAsync(MergeMode mode, std::function<void(std::shared_ptr<T>)> callBack, const std::vector<std::string>& keys) {
        const std::string key = CacheKey<T>(keys);
        Log::Info(key);
        auto each = [callBack](const ContentHandle& h) {
            if (callBack)
                for (auto& a : h.Results<T>()) callBack(a);
        };
        if (auto it = resDic.find(key); it != resDic.end()) {
            ++it->second.count;
            AttachCounted(it->second.handle, each);
            return;
        }
        ContentHandle handle = ContentStore::LoadAssetsAsync<T>(keys, mode);
        resDic[key] = LoadedAssetInfo{handle, 1};
        handle.Completed([this, key, each](const ContentHandle& h) {
            if (h.Status() != AsyncOperationStatus::Succeeded) {
                Log::Error("资源加载失败" + key);
                ForgetFailed(key, h);
                return;
            }
            each(h);
        });
    }
    /// Counted load of every asset matching any of `assetKeys`: on the first load `_cb` runs per
    /// asset and then `onLoadComplete(list)`; a repeat request only gets `onLoadComplete` (at once
    /// when done). Logs "AA LOAD==" + key, and on a repeat "AA LOAD: key,count".
    template <class T>
    void LoadAssetAsync(std::function<void(std::shared_ptr<T>)> _cb,
                        std::function<void(const std::vector<std::shared_ptr<T>>&)> onLoadComplete,
                        const std::vector<std::string>& assetKeys) {
        const std::string key = CacheKey<T>(assetKeys);
        Log::Info("AA LOAD==" + key);
        auto complete = [onLoadComplete](const ContentHandle& h) {
            if (onLoadComplete) onLoadComplete(h.Results<T>());
        };
        if (auto it = resDic.find(key); it != resDic.end()) {
            ++it->second.count;
            Log::Info("AA LOAD: " + key + "," + std::to_string(it->second.count));
            AttachCounted(it->second.handle, complete);
            return;
        }
        ContentHandle handle = ContentStore::LoadAssetsAsync<T>(assetKeys, MergeMode::Union);
        resDic[key] = LoadedAssetInfo{handle, 1};
        handle.Completed([this, key, _cb, complete](const ContentHandle& h) {
            if (h.Status() != AsyncOperationStatus::Succeeded) {
                Log::Error("资源加载失败" + key);
                ForgetFailed(key, h);
                return;
            }
            if (_cb)
                for (auto& a : h.Results<T>()) _cb(a);
            complete(h);
        });
    }
    /// Uncounted load of everything under any of `labels`: `_cb` per asset, then `_result(list)`.
    /// On failure the error "Failed to load assets: " + text, and `_result` still gets what loaded
    /// (an empty list).
    template <class T>
    void LoadAssetsAsync(const std::vector<std::string>& labels, std::function<void(std::shared_ptr<T>)> _cb,
                         std::function<void(const std::vector<std::shared_ptr<T>>&)> _result) {
        ContentStore::LoadAssetsAsync<T>(labels, MergeMode::Union).Completed([_cb, _result](const ContentHandle& h) {
            std::vector<std::shared_ptr<T>> list;
            if (h.Status() != AsyncOperationStatus::Succeeded) {
                Log::Error("Failed to load assets: " + h.OperationException());
            } else {
                list = h.Results<T>();
                if (_cb)
                    for (auto& a : list) _cb(a);
            }
            if (_result) _result(list);
        });
    }

    /// Drops one reference of the counted load of `name` as T; at 0 the load is released.
    template <class T>
    void Release(const std::string& name) {
        ReleaseKey(CacheKey<T>(name));
    }
    /// Key-list form of Release.
    template <class T>
    void Release(const std::vector<std::string>& keys) {
        ReleaseKey(CacheKey<T>(keys));
    }
    /// Releases a handle if it is valid.
    void Release(const ContentHandle& handle);

    /// Creates an object from the template at `path` under `parent` (local placement):
    /// `callBack(object)` on success, `fail_cb()` (if given) on failure.
    void InstantiateAsync(const std::string& path, Transform* parent, std::function<void(GameObject*)> callBack,
                          std::function<void()> fail_cb = nullptr);
    /// As above, passing component T of the new object.
    template <class T>
    void InstantiateAsync(const std::string& path, Transform* parent, std::function<void(T*)> callBack,
                          std::function<void()> fail_cb = nullptr) {
        InstantiateAsync(path, parent, std::function<void(GameObject*)>([callBack](GameObject* go) {
                             if (callBack) callBack(go->GetComponent<T>());
                         }),
                         std::move(fail_cb));
    }
    /// The same creation, waiting on the spot; null on failure (logged).
    GameObject* Instantiate(const std::string& path, Transform* parent);
    /// A copy of a live object under `parent`: its tree with every serialised component and field
    /// value, references inside the tree pointing at the copy (ObjectCopier); null for null.
    GameObject* Instantiate(GameObject* obj, Transform* parent);

    /// Starts a scene load with priority 100; the handle's result is a SceneInstance.
    ContentHandle LoadSceneAsync(const std::string& path, LoadSceneMode loadSceneMode, bool activateOnLoad);
    /// Unloads a loaded scene and releases its handle: `onSceneUnloaded(true)` on success, else false.
    void UnloadSceneAsync(const ContentHandle& handle, std::function<void(bool)> onSceneUnloaded);
    /// Gives back an object made by InstantiateAsync; unknown objects are destroyed with the
    /// warning "aa 没有关联，强制删除对象 " + name; null does nothing.
    void ReleaseInstance(GameObject* obj);

    /// Downloads the content behind one label without loading it.
    void PreLoadAssets(const std::string& label);
    /// Downloads each key or label separately.
    void PreLoadAssets(const std::vector<std::string>& keysOrLabels);
    /// Releases everything cached and frees memory.
    void Clear();
    /// Does nothing.
    void LoadAssetGroupAsync(const std::vector<std::string>& paths, std::function<void(float)> progress,
                             std::function<void()> complete);

private:
    void AttachCounted(const ContentHandle& handle, std::function<void(const ContentHandle&)> callBack);
    void ForgetFailed(const std::string& key, const ContentHandle& handle);
    void ReleaseKey(const std::string& key);
};

}  // namespace nl
