#pragma once
// Checks and builds object trees written as JSON (prefab and scene files).
//
// A node: {"name", "tag", "layer", "active", "transform": {"type"?, "position", "rotation"
// (Euler degrees), "scale", other registered transform fields}, "components": [{"type", "fields"}],
// "children": [nodes]}. Every key but "name" may be left out.
//
// Validate() checks a whole tree (types registered, fields known and of the right kind, every
// reference resolving inside the file) before Build() makes anything, so a bad file loads nothing.

#include <string>

#include <nlohmann/json.hpp>

namespace nl {

class GameObject;
class Transform;

class ObjectTreeBuilder {
public:
    /// Checks the nodes of `nodes` (an array of root nodes). Returns "" when they can be built,
    /// else the error text "<file>: <place>: <problem>" (place as a JSON pointer plus object names).
    static std::string Validate(const nlohmann::json& nodes, const std::string& file);
    /// Builds one checked root node under `parent` (local placement from the file), or as a root
    /// of the creation scene. Components are attached while the tree is inactive, fields and
    /// references are filled, then the node's own "active" flag is applied (Awake/OnEnable follow).
    static GameObject* Build(const nlohmann::json& node, Transform* parent);
};

}  // namespace nl
