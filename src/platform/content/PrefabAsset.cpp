/*
 * Parses prefab text into a checked JSON tree and builds a fresh object tree from it on each
 * Instantiate; the JSON itself is never changed by building.
 */
#include "platform/content/PrefabAsset.h"

#include "platform/content/ObjectTreeBuilder.h"

namespace nl {

std::shared_ptr<PrefabAsset> PrefabAsset::Parse(const std::string& text, const std::string& file, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    // Validate takes an array of roots, so places in a prefab's errors start with "/0".
    nlohmann::json roots = nlohmann::json::array({j});
    error = ObjectTreeBuilder::Validate(roots, file);
    if (!error.empty()) return nullptr;
    auto p = std::make_shared<PrefabAsset>();
    p->root_ = std::move(j);
    p->file_ = file;
    return p;
}

GameObject* PrefabAsset::Instantiate(Transform* parent) const { return ObjectTreeBuilder::Build(root_, parent); }

std::string PrefabAsset::name() const { return root_.value("name", std::string()); }

}  // namespace nl
