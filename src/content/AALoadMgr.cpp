#include "content/AALoadMgr.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ObjectTreeBuilder.h"
#include "platform/content/SceneAsset.h"

namespace nl {

void AALoadMgr::AttachCounted(const ContentHandle& handle, std::function<void(const ContentHandle&)> callBack) {
    if (handle.IsDone()) {
        if (handle.Status() == AsyncOperationStatus::Succeeded && callBack) callBack(handle);
        return;
    }
    handle.Completed([callBack](const ContentHandle& h) {
        if (h.Status() == AsyncOperationStatus::Succeeded && callBack) callBack(h);
    });
}

void AALoadMgr::ForgetFailed(const std::string& key, const ContentHandle& handle) {
    auto it = resDic.find(key);
    if (it != resDic.end() && it->second.handle == handle) resDic.erase(it);
    ContentStore::Release(handle);
}

void AALoadMgr::ReleaseKey(const std::string& key) {
    auto it = resDic.find(key);
    if (it == resDic.end()) return;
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

namespace {

/// The node form of a live object: what its serialised components hold now.
nlohmann::json NodeOf(const GameObject& go) {
    nlohmann::json node = {{"name", go.name()}, {"tag", go.tag()}, {"layer", go.layer()}, {"active", go.activeSelf()}};
    const Transform& t = go.transform();
    const Vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
    node["transform"] = {{"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}, {"scale", {s.x, s.y, s.z}}};
    if (const auto* kind = ComponentRegistry::FindByType(typeid(t)); kind && kind->isTransform) {
        node["transform"]["type"] = kind->typeName;
        const nlohmann::json fields = ComponentRegistry::WriteFields(t);
        for (auto& [k, v] : fields.items()) node["transform"][k] = v;
    }
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : go.components()) {
        if (c.get() == &t || c->IsDestroyed()) continue;
        const auto* e = ComponentRegistry::FindByType(typeid(*c));
        if (!e) continue;  // not serialised: not copied
        nlohmann::json fields = ComponentRegistry::WriteFields(*c);
        // References are written by name only; a copy keeps them only when they still resolve.
        for (auto it = fields.begin(); it != fields.end();)
            it = (it->is_object() && it->contains("ref")) ? fields.erase(it) : std::next(it);
        comps.push_back({{"type", e->typeName}, {"fields", fields}});
    }
    node["components"] = comps;
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < t.childCount(); ++i) children.push_back(NodeOf(t.GetChild(i)->gameObject()));
    node["children"] = children;
    return node;
}

}  // namespace

GameObject* AALoadMgr::Instantiate(GameObject* obj, Transform* parent) {
    if (!obj) return nullptr;
    nlohmann::json node = NodeOf(*obj);
    std::string error = ObjectTreeBuilder::Validate(nlohmann::json::array({node}), obj->name());
    if (!error.empty()) {
        Log::Warning("Instantiate: " + error);
        return nullptr;
    }
    return ObjectTreeBuilder::Build(node, parent);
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
        Log::Info("预加载的标签为空???");
        return;
    }
    ContentStore::DownloadDependenciesAsync(label).Completed([label](const ContentHandle& h) {
        if (h.Status() == AsyncOperationStatus::Succeeded) Log::Info("预加载 完成!!!");
        else Log::Error("PreLoad下载依赖项失败 " + label);
    });
}

void AALoadMgr::PreLoadAssets(const std::vector<std::string>& keysOrLabels) {
    if (keysOrLabels.empty()) {
        Log::Info("预加载的标签为空???");
        return;
    }
    for (size_t i = 0; i < keysOrLabels.size(); ++i) {
        const std::string entry = keysOrLabels[i];
        const bool last = i + 1 == keysOrLabels.size();
        ContentStore::DownloadDependenciesAsync(entry).Completed([entry, last](const ContentHandle& h) {
            if (h.Status() == AsyncOperationStatus::Succeeded) {
                Log::Info("预加载 " + entry + " 成功");
                if (last) Log::Info("预加载 完成!!!");
            } else {
                const std::string text = h.OperationException();
                Log::Error(text.empty() ? "预加载失败= '" + entry + "'." : text);
            }
        });
    }
}

void AALoadMgr::Clear() {
    for (auto& [key, info] : resDic) ContentStore::Release(info.handle);
    resDic.clear();
    ContentStore::ReleaseAll();
}

void AALoadMgr::LoadAssetGroupAsync(const std::vector<std::string>&, std::function<void(float)>, std::function<void()>) {}

}  // namespace nl
