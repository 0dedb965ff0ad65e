#pragma once
// An object template: a checked object tree read from a .prefab file.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace nl {

class GameObject;
class Transform;

/// An object template ready to instantiate (checked when loaded, so instantiating cannot fail).
class PrefabAsset {
public:
    static constexpr const char* kAssetTypeName = "GameObject";

    /// Parses and checks a prefab file's text; null with `error` naming `file` and the place.
    static std::shared_ptr<PrefabAsset> Parse(const std::string& text, const std::string& file, std::string& error);
    /// A new copy of the tree under `parent` with its local placement from the file (or as a
    /// root of the creation scene without a parent).
    GameObject* Instantiate(Transform* parent) const;
    /// The file the template came from.
    const std::string& file() const { return file_; }
    /// The root node's name.
    std::string name() const;

private:
    nlohmann::json root_;
    std::string file_;
};

}  // namespace nl
