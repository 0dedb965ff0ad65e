#pragma once
// The track builder's content file: a small JSON object tree holding what the builder actions
// read and write — objects with their placement, splines (type, closed, sample rate, control
// points), builder settings (DotPoint), road slabs (box colliders on the road layer) and children.
// It is the builder tool's own format until the scene format takes its place.
//
//   {"format": "nitroloop.trackbuilder", "version": 1, "objects": [
//     {"name": "Track", "layer": 0, "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//      "spline": {"type": "CatmullRom", "closed": false, "sampleRate": 10, "space": "World",
//                 "points": [{"position": [0,3,0], "normal": [0,1,0], "size": 1}, ...]},
//      "dotPoint": {"spline": "Track", "sampleCount": 10, "r": 0.5, "u": 10, "yOffest": 0,
//                   "isDrawGizmosShow": false, "splineColor": [0,1,0,1], "waypoints": "Markers",
//                   "dotPointArr": ["A", "B"], "sComputerArr": ["A"]},
//      "boxCollider": {"size": [20,1,200], "center": [0,0,0]},
//      "children": [...]}]}
//
// References ("spline", "waypoints", the arrays) are object paths "Root/Child/..."; when siblings
// share a name, "Name[k]" is the k-th of them (from 0; the builder's actions name new objects like
// their builder). Rotations are Euler angles in degrees. Every key but "name" may be left out
// (defaults as in the components).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nl {

class GameObject;

class TrackFile {
public:
    struct Result {
        bool ok = false;
        /// What was wrong, for the log and the tool's message.
        std::string error;
        /// The root objects made.
        std::vector<GameObject*> roots;
    };

    /// Makes the objects of `doc` in the active scene. On an error nothing stays behind.
    static Result Load(const nlohmann::ordered_json& doc);
    /// Reads and loads a file.
    static Result LoadFile(const std::string& path);
    /// The document of `roots` and their subtrees.
    static nlohmann::ordered_json Save(const std::vector<GameObject*>& roots);
    /// Writes the document to `path` through a temporary file, so a failed write leaves the old
    /// file whole. False with `error` set on failure.
    static bool SaveFile(const std::string& path, const std::vector<GameObject*>& roots, std::string& error);
    /// Path of an object from its root: "Root/Child", "Name[k]" where siblings share the name.
    static std::string PathOf(const GameObject& object);
    /// The object at `path` among `roots` and their subtrees, or null.
    static GameObject* Find(const std::string& path, const std::vector<GameObject*>& roots);
};

}  // namespace nl
