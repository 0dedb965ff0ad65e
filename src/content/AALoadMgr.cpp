/*
 * Carries out the untyped half of the loading facade: the header's templates build cache keys and
 * start typed loads, and the code here keeps their reference counts, creates and frees objects,
 * and loads scenes. A counted load lives in resDic as one store handle shared by its users, so the
 * store sees one load and one release however many users come and go. Uncounted work goes straight
 * to ContentStore, with results reported through completion callbacks.
 */
#include "content/AALoadMgr.h"

#include "platform/content/ObjectCopier.h"
#include "platform/content/SceneAsset.h"

namespace nl {

void AALoadMgr::AttachCounted(const ContentHandle& handle, std::function<void(const ContentHandle&)> callBack) {
    // A finished load is answered before this call returns, so callers must be ready for callBack
    // to run inside their own request.
    if (handle.IsDone()) {
        if (handle.Status() == AsyncOperationStatus::Succeeded && callBack) callBack(handle);
        return;
    }
    // A failure is silent here because the first requester's completion handler already logs it
    // and drops the entry.
    handle.Completed([callBack](const ContentHandle& h) {
        if (h.Status() == AsyncOperationStatus::Succeeded && callBack) callBack(h);
    });
}

void AALoadMgr::ForgetFailed(const std::string& key, const ContentHandle& handle) {
    auto it = resDic.find(key);
    // Comparing handles protects a newer load under the same key: if the entry was released and
    // requested again before the first load failed, resDic now holds the second handle, which must
    // stay.
    if (it != resDic.end() && it->second.handle == handle) resDic.erase(it);
    ContentStore::Release(handle);
}

void AALoadMgr::ReleaseKey(const std::string& key) {
    auto it = resDic.find(key);
    if (it == resDic.end()) return;
    // The count is unsigned, so the guard keeps 0 from wrapping. With two users the count goes 2,
    // 1, 0, and only the second release frees the handle and erases the entry.
    if (it->second.count > 0) --it->second.count;
    if (it->second.count == 0) {
        ContentStore::Release(it->second.handle);
        resDic.erase(it);
    }
}

void AALoadMgr::Release(const ContentHandle& handle) {
    if (handle.IsValid()) ContentStore::Release(handle);
}

void AALoadMgr::InstantiateAsync(const std::string& path, Transform* parent, std::function<void(GameObject*)> callBack,
                                 std::function<void()> fail_cb) {
    // The lambda copies path and both callbacks because it may run after this function has
    // returned.
    ContentStore::InstantiateAsync(path, parent, false).Completed([path, callBack, fail_cb](const ContentHandle& h) {
        auto go = h.Result<GameObject>();
        if (h.Status() != AsyncOperationStatus::Succeeded || !go) {
            Log::Warning("InstantiateAsync " + path + ": " + h.OperationException());
            if (fail_cb) fail_cb();
            return;
        }
        if (callBack) callBack(go.get());
    });
}

GameObject* AALoadMgr::Instantiate(const std::string& path, Transform* parent) {
    ContentHandle h = ContentStore::InstantiateAsync(path, parent, false);
    h.WaitForCompletion();
    auto go = h.Result<GameObject>();
    if (!go) {
        Log::Warning("Instantiate " + path + ": " + h.OperationException());
        return nullptr;
    }
    return go.get();
}

GameObject* AALoadMgr::Instantiate(GameObject* obj, Transform* parent) {
    if (!obj) return nullptr;
    return ObjectCopier::Instantiate(*obj, parent);
}

ContentHandle AALoadMgr::LoadSceneAsync(const std::string& path, LoadSceneMode loadSceneMode, bool activateOnLoad) {
    return ContentStore::LoadSceneAsync(path, loadSceneMode, activateOnLoad, 100);
}

void AALoadMgr::UnloadSceneAsync(const ContentHandle& handle, std::function<void(bool)> onSceneUnloaded) {
    ContentStore::UnloadSceneAsync(handle).Completed([onSceneUnloaded](const ContentHandle& h) {
        if (onSceneUnloaded) onSceneUnloaded(h.Status() == AsyncOperationStatus::Succeeded);
    });
}

void AALoadMgr::ReleaseInstance(GameObject* obj) {
    if (!obj) return;
    if (!ContentStore::ReleaseInstance(obj)) {
        Log::Warning("aa 没有关联，强制删除对象 " + obj->name());
        Destroy(obj);
    }
}

void AALoadMgr::PreLoadAssets(const std::string& label) {
    if (label.empty()) {
        Log::Debug("预加载的标签为空???");
        return;
    }
    ContentStore::DownloadDependenciesAsync(label).Completed([label](const ContentHandle& h) {
        if (h.Status() == AsyncOperationStatus::Succeeded) Log::Debug("预加载 完成!!!");
        else Log::Error("PreLoad下载依赖项失败 " + label);
    });
}

void AALoadMgr::PreLoadAssets(const std::vector<std::string>& keysOrLabels) {
    if (keysOrLabels.empty()) {
        Log::Debug("预加载的标签为空???");
        return;
    }
    for (size_t i = 0; i < keysOrLabels.size(); ++i) {
        // Copied so that the completion handler does not depend on the caller's vector still
        // existing.
        const std::string entry = keysOrLabels[i];
        const bool last = i + 1 == keysOrLabels.size();
        ContentStore::DownloadDependenciesAsync(entry).Completed([entry, last](const ContentHandle& h) {
            if (h.Status() == AsyncOperationStatus::Succeeded) {
                Log::Debug("预加载 " + entry + " 成功");
                if (last) Log::Debug("预加载 完成!!!");
            } else {
                const std::string text = h.OperationException();
                Log::Error(text.empty() ? "预加载失败= '" + entry + "'." : text);
            }
        });
    }
}

void AALoadMgr::Clear() {
    // One release per entry, whatever its count: three users of a key still share a single handle.
    for (auto& [key, info] : resDic) ContentStore::Release(info.handle);
    resDic.clear();
    ContentStore::ReleaseAll();
}

void AALoadMgr::LoadAssetGroupAsync(const std::vector<std::string>&, std::function<void(float)>, std::function<void()>) {}

}  // namespace nl
