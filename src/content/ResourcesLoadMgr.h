#pragma once
// Loads built-in resources (content/Resources/) by path, at once or over frames.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "frame/RoutineMgr.h"
#include "frame/SingtonMgr.h"
#include "platform/content/ContentStore.h"
#include "platform/content/PrefabAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nl {

/// What a resource load of T gives: a new object for GameObject, else the shared asset.
template <class T>
using ResourceResult = std::conditional_t<std::is_same_v<T, GameObject>, GameObject*, std::shared_ptr<T>>;

class ResourcesLoadMgr : public SingtonMgr<ResourcesLoadMgr> {
public:
    /// The resource at `name`: for GameObject a new copy of the template, else the asset; null when absent.
    template <class T>
    ResourceResult<T> Load(const std::string& name) {
        if constexpr (std::is_same_v<T, GameObject>) {
            auto prefab = ContentStore::LoadResource<PrefabAsset>(name);
            return prefab ? prefab->Instantiate(nullptr) : nullptr;
        } else {
            return ContentStore::LoadResource<T>(name);
        }
    }
    /// Requests the resource, waits frame by frame until the request is done, then calls
    /// `callback` with a copy (templates) or the asset; nothing found: the warning
    /// "错误操作，check 下!=====" + name and `callback(null)`.
    template <class T>
    void LoadAsync(const std::string& name, std::function<void(ResourceResult<T>)> callback) {
        RoutineMgr::Instance().StartCoroutine(LoadRoutine<T>(name, std::move(callback)));
    }

private:
    template <class T>
    static Routine LoadRoutine(std::string name, std::function<void(ResourceResult<T>)> callback) {
        using Asset = std::conditional_t<std::is_same_v<T, GameObject>, PrefabAsset, T>;
        ContentHandle request = ContentStore::LoadResourceAsync<Asset>(name);
        while (!request.IsDone()) co_await NextFrame{};
        auto asset = request.Result<Asset>();
        if (!asset) {
            Log::Warning("错误操作，check 下!=====" + name);
            if (callback) callback(nullptr);
            co_return;
        }
        if (!callback) co_return;
        if constexpr (std::is_same_v<T, GameObject>) {
            callback(asset->Instantiate(nullptr));
        } else {
            callback(asset);
        }
    }
};

}  // namespace nl
