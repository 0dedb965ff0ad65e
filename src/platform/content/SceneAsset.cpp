/*
 * Parses a scene file, keeps its checked root nodes, and builds them into a given scene on
 * request.
 */
#include "platform/content/SceneAsset.h"

#include "platform/content/ObjectTreeBuilder.h"
#include "platform/core/Scene.h"

namespace nl {

std::shared_ptr<SceneAsset> SceneAsset::Parse(const std::string& text, const std::string& file, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    if (!j.is_object() || !j.contains("roots")) {
        error = file + ": /: a scene object with \"roots\" expected";
        return nullptr;
    }
    // Places in errors count from the "roots" array, so the first root is "/0".
    error = ObjectTreeBuilder::Validate(j["roots"], file);
    if (!error.empty()) return nullptr;
    auto s = std::make_shared<SceneAsset>();
    s->roots_ = j["roots"];
    s->file_ = file;
    return s;
}

void SceneAsset::Fill(Scene* scene) const {
    // Build gets no parent and puts roots in the creation scene, so this scope must last for the
    // whole loop.
    SceneManager::CreationScope scope(scene);
    for (const auto& node : roots_) ObjectTreeBuilder::Build(node, nullptr);
}

}  // namespace nl
