#pragma once
// A scene file: its root objects as checked object trees, and the instance of a loaded scene.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace nl {

class Scene;

/// A checked scene file (.scene: {"name": ..., "roots": [nodes]}).
class SceneAsset {
public:
    static constexpr const char* kAssetTypeName = "Scene";
    /// Parses and checks a scene file; null with `error` naming the file and the place.
    static std::shared_ptr<SceneAsset> Parse(const std::string& text, const std::string& file, std::string& error);
    /// Builds the roots into `scene` (created with SceneManager::BeginSceneLoad).
    void Fill(Scene* scene) const;

private:
    nlohmann::json roots_;
    std::string file_;
};

/// The result of a scene load: the scene and whether it has been activated.
struct SceneInstance {
    static constexpr const char* kAssetTypeName = "SceneInstance";
    Scene* scene = nullptr;   ///< the engine scene (null after unload)
    std::string address;      ///< the address it was loaded from
    bool activated = false;   ///< shown (its objects run)
    int mode = 0;             ///< LoadSceneMode as an int (0 single, 1 additive)
};

}  // namespace nl
