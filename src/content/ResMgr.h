#pragma once
// The game's built-in resource loader; forwards to ResourcesLoadMgr.

#include <functional>
#include <string>

#include "content/ResourcesLoadMgr.h"
#include "frame/SingtonMgr.h"

namespace nl {

/// Where resources come from (kept for the format; only built-in resources are used).
enum class ResLoadType { None = 0, Resources = 1, AB = 2, AA = 3 };

class ResMgr : public SingtonMgr<ResMgr> {
public:
    /// Set to Resources; not consulted.
    ResLoadType defaultLoadType = ResLoadType::Resources;

    /// The built-in resource at `name` (a new copy for templates), null when absent.
    template <class T>
    ResourceResult<T> Load(const std::string& name) {
        return ResourcesLoadMgr::Instance().Load<T>(name);
    }
    /// The same over frames; `callback(null)` with a warning when absent.
    template <class T>
    void LoadAsync(const std::string& name, std::function<void(ResourceResult<T>)> callback) {
        ResourcesLoadMgr::Instance().LoadAsync<T>(name, std::move(callback));
    }
};

}  // namespace nl
