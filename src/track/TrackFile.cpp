/*
 * Converts between a JSON document and a live object tree. Loading runs in two passes: LoadObject
 * creates each object with its components and queues its builder settings, then ApplyBuilder turns
 * the queued paths into pointers once the whole tree exists. A bad entry throws a LoadError, which
 * Load catches, removing what was made and returning the message. Saving walks the tree
 * recursively and writes references back as paths, so PathOf and Find must agree on the path
 * syntax.
 */
#include "track/TrackFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/ContentFiles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplineComputer.h"
#include "track/DotPoint.h"

namespace nl {

namespace {

using Json = nlohmann::ordered_json;
// Save writes it and Load compares against it, so changing it makes files saved earlier fail to
// load.
constexpr const char* kFormat = "nitroloop.trackbuilder";

struct LoadError {
    std::string text;
};

// `where` is the object's path plus the section, so a message reads like
// "Track/Road.spline.points[3]: must be a JSON object".
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw LoadError{where + ": " + what}; }

// A missing key gives `def`, but a key that is present must be right: null, a text or only two
// numbers fail the load instead of falling back. The contains test comes first because operator[]
// on a const JSON object requires the key to exist.
Vec3 ReadVec3(const Json& j, const char* key, const Vec3& def, const std::string& where) {
    if (!j.contains(key)) return def;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        Fail(where, std::string("\"") + key + "\" must be an array of 3 numbers");
    return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// is_number accepts fractions too, so ReadNumber<int> on 10.7 gives 10 without an error.
template <class T>
T ReadNumber(const Json& j, const char* key, T def, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return j[key].get<T>();
}

bool ReadBool(const Json& j, const char* key, bool def, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return j[key].get<bool>();
}

std::string ReadString(const Json& j, const char* key, const std::string& def, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
    return j[key].get<std::string>();
}

Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

const char* TypeName(SplineComputer::Type t) {
    switch (t) {
    case SplineComputer::Type::CatmullRom: return "CatmullRom";
    case SplineComputer::Type::BSpline: return "BSpline";
    case SplineComputer::Type::Linear: return "Linear";
    }
    return "CatmullRom";
}

// References are resolved once every object exists.
struct Pending {
    // Not owned: the component belongs to an object made in the same Load, which works through the
    // list before it returns.
    DotPoint* builder;
    Json settings;
    std::string where;
};

GameObject* Resolve(const std::string& path, const std::vector<GameObject*>& roots, const std::string& where) {
    GameObject* go = TrackFile::Find(path, roots);
    if (!go) Fail(where, "no object \"" + path + "\"");
    return go;
}

// "Name" or "Name[k]" among `candidates`.
GameObject* PickSegment(const std::string& segment, const std::vector<GameObject*>& candidates) {
    std::string name = segment;
    int k = 0;
    if (!segment.empty() && segment.back() == ']') {
        size_t open = segment.rfind('[');
        if (open != std::string::npos) {
            std::string digits = segment.substr(open + 1, segment.size() - open - 2);
            // At most 8 digits, so std::stoi can neither throw nor overflow. Anything else between
            // the brackets, as in "Road[]" or "Road[x]", leaves them part of the name with k at 0.
            if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 9) {
                name = segment.substr(0, open);
                k = std::stoi(digits);
            }
        }
    }
    // k is lowered only on a name match, because && stops before it otherwise. For "A[1]" among A,
    // B, A: the first A sees 1 and lowers it to 0, B leaves it alone, and the second A sees 0 and
    // is returned.
    for (GameObject* c : candidates)
        if (c->name() == name && k-- == 0) return c;
    return nullptr;
}

// Makes one object and then its children, depth first. `made` receives a parent before its
// descendants, which Load relies on to pick out the root.
void LoadObject(const Json& j, Transform* parent, const std::string& parentPath, std::vector<GameObject*>& made,
                std::vector<Pending>& pending) {
    if (!j.is_object()) Fail(parentPath.empty() ? "objects" : parentPath, "an object entry must be a JSON object");
    if (!j.contains("name") || !j["name"].is_string()) Fail(parentPath.empty() ? "objects" : parentPath, "an object needs a \"name\" text");
    std::string name = j["name"].get<std::string>();
    std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* go = GameObject::Create(name, parent);
    // Recorded before the rest of the entry is checked, so that Load can remove this object if a
    // later check throws.
    made.push_back(go);
    int layer = ReadNumber<int>(j, "layer", 0, where);
    if (layer < 0 || layer > 31) Fail(where, "\"layer\" must be 0..31");
    go->SetLayer(layer);
    Transform& tr = go->transform();
    tr.SetLocalPositionAndRotation(ReadVec3(j, "position", Vec3(0), where), math::Euler(ReadVec3(j, "rotation", Vec3(0), where)));
    tr.SetLocalScale(ReadVec3(j, "scale", Vec3(1), where));

    if (j.contains("spline")) {
        const Json& s = j["spline"];
        std::string sw = where + ".spline";
        if (!s.is_object()) Fail(sw, "must be a JSON object");
        auto* spline = go->AddComponent<SplineComputer>();
        std::string type = ReadString(s, "type", "CatmullRom", sw);
        if (type == "CatmullRom") spline->SetType(SplineComputer::Type::CatmullRom);
        else if (type == "BSpline") spline->SetType(SplineComputer::Type::BSpline);
        else if (type == "Linear") spline->SetType(SplineComputer::Type::Linear);
        else Fail(sw, "unknown type \"" + type + "\" (CatmullRom, BSpline or Linear)");
        std::string space = ReadString(s, "space", "World", sw);
        if (space != "World" && space != "Local") Fail(sw, "\"space\" must be World or Local");
        SplineComputer::Space sp = space == "Local" ? SplineComputer::Space::Local : SplineComputer::Space::World;
        spline->SetSpace(sp);
        spline->SetClosed(ReadBool(s, "closed", false, sw));
        int rate = ReadNumber<int>(s, "sampleRate", 10, sw);
        if (rate < 1) Fail(sw, "\"sampleRate\" must be at least 1");
        spline->SetSampleRate(rate);
        std::vector<SplinePoint> points;
        if (s.contains("points")) {
            if (!s["points"].is_array()) Fail(sw, "\"points\" must be an array");
            for (const Json& p : s["points"]) {
                std::string pw = sw + ".points[" + std::to_string(points.size()) + "]";
                if (!p.is_object()) Fail(pw, "must be a JSON object");
                points.emplace_back(ReadVec3(p, "position", Vec3(0), pw), ReadVec3(p, "normal", Vec3(0, 1, 0), pw),
                                    ReadNumber<float>(p, "size", 1.0f, pw));
            }
        }
        // The same space is set on the spline and passed with the points. SaveObject reads them
        // back in the spline's own space, so the coordinates survive a save and reload.
        spline->SetPoints(points, sp);
    }
    if (j.contains("boxCollider")) {
        const Json& b = j["boxCollider"];
        std::string bw = where + ".boxCollider";
        if (!b.is_object()) Fail(bw, "must be a JSON object");
        auto* box = go->AddComponent<BoxCollider>();
        box->size = ReadVec3(b, "size", Vec3(1), bw);
        box->center = ReadVec3(b, "center", Vec3(0), bw);
        box->Rebuild();
    }
    if (j.contains("dotPoint")) {
        if (!j["dotPoint"].is_object()) Fail(where + ".dotPoint", "must be a JSON object");
        // The component is added now but filled in later, so builders that refer to each other
        // find one another whichever is applied first.
        pending.push_back({go->AddComponent<DotPoint>(), j["dotPoint"], where + ".dotPoint"});
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) Fail(where, "\"children\" must be an array");
        for (const Json& c : j["children"]) LoadObject(c, &tr, where, made, pending);
    }
}

// Runs once every object exists, so a path may name an object further down the document or the
// builder's own. Paths are looked up only among the roots made by this load.
void ApplyBuilder(const Pending& p, const std::vector<GameObject*>& roots) {
    DotPoint& b = *p.builder;
    const Json& j = p.settings;
    const std::string& w = p.where;
    b.sampleCount = ReadNumber<int>(j, "sampleCount", 10, w);
    b.r = ReadNumber<float>(j, "r", 0.5f, w);
    b.u = ReadNumber<float>(j, "u", 10.0f, w);
    b.yOffest = ReadNumber<float>(j, "yOffest", 0.0f, w);
    b.isDrawGizmosShow = ReadBool(j, "isDrawGizmosShow", false, w);
    if (j.contains("splineColor")) {
        const Json& c = j["splineColor"];
        if (!c.is_array() || c.size() != 4) Fail(w, "\"splineColor\" must be an array of 4 numbers");
        for (const Json& x : c)
            if (!x.is_number()) Fail(w, "\"splineColor\" must be an array of 4 numbers");
        b.splineColor = Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>());
    }
    auto splineAt = [&](const std::string& path) {
        auto* s = Resolve(path, roots, w)->GetComponent<SplineComputer>();
        if (!s) Fail(w, "object \"" + path + "\" has no spline");
        return s;
    };
    if (j.contains("spline")) b.spline = splineAt(ReadString(j, "spline", "", w));
    if (j.contains("waypoints")) b.waypoints = &Resolve(ReadString(j, "waypoints", "", w), roots, w)->transform();
    auto list = [&](const char* key, const std::function<void(const std::string&)>& add) {
        if (!j.contains(key)) return;
        if (!j[key].is_array()) Fail(w, std::string("\"") + key + "\" must be an array of object paths");
        for (const Json& e : j[key]) {
            if (!e.is_string()) Fail(w, std::string("\"") + key + "\" must be an array of object paths");
            add(e.get<std::string>());
        }
    };
    list("dotPointArr", [&](const std::string& path) {
        auto* d = Resolve(path, roots, w)->GetComponent<DotPoint>();
        if (!d) Fail(w, "object \"" + path + "\" has no dotPoint");
        b.dotPointArr.push_back(d);
    });
    list("sComputerArr", [&](const std::string& path) { b.sComputerArr.push_back(splineAt(path)); });
}

// The mirror of LoadObject and ApplyBuilder: a key added here needs its reader there, or the value
// is lost on a save and reload. Keys come out in the order they are assigned.
Json SaveObject(const GameObject& go) {
    Json j;
    j["name"] = go.name();
    if (go.layer() != 0) j["layer"] = go.layer();
    const Transform& tr = go.transform();
    j["position"] = Vec(tr.localPosition());
    j["rotation"] = Vec(tr.localEulerAngles());
    j["scale"] = Vec(tr.localScale());
    if (const auto* s = go.GetComponent<SplineComputer>()) {
        Json sj;
        sj["type"] = TypeName(s->type());
        sj["closed"] = s->isClosed();
        sj["sampleRate"] = s->sampleRate();
        sj["space"] = s->space() == SplineComputer::Space::Local ? "Local" : "World";
        // Starts as an array rather than a null value: a spline without points must be saved as
        // [], since the loader rejects null.
        Json pts = Json::array();
        for (const SplinePoint& p : s->GetPoints(s->space()))
            pts.push_back(Json{{"position", Vec(p.position)}, {"normal", Vec(p.normal)}, {"size", p.size}});
        sj["points"] = std::move(pts);
        j["spline"] = std::move(sj);
    }
    if (const auto* box = go.GetComponent<BoxCollider>()) j["boxCollider"] = Json{{"size", Vec(box->size)}, {"center", Vec(box->center)}};
    if (const auto* b = go.GetComponent<DotPoint>()) {
        Json d;
        if (b->spline) d["spline"] = TrackFile::PathOf(b->spline->gameObject());
        d["sampleCount"] = b->sampleCount;
        d["r"] = b->r;
        d["u"] = b->u;
        d["yOffest"] = b->yOffest;
        d["isDrawGizmosShow"] = b->isDrawGizmosShow;
        d["splineColor"] = Json::array({b->splineColor.r, b->splineColor.g, b->splineColor.b, b->splineColor.a});
        if (b->waypoints) d["waypoints"] = TrackFile::PathOf(b->waypoints->gameObject());
        Json dp = Json::array(), sc = Json::array();
        // Empty slots are dropped, so a list holding A, null, B is saved as A, B.
        for (const auto& r : b->dotPointArr)
            if (r) dp.push_back(TrackFile::PathOf(r->gameObject()));
        for (const auto& r : b->sComputerArr)
            if (r) sc.push_back(TrackFile::PathOf(r->gameObject()));
        if (!dp.empty()) d["dotPointArr"] = std::move(dp);
        if (!sc.empty()) d["sComputerArr"] = std::move(sc);
        j["dotPoint"] = std::move(d);
    }
    if (tr.childCount() > 0) {
        Json children = Json::array();
        for (int i = 0; i < tr.childCount(); ++i) children.push_back(SaveObject(tr.GetChild(i)->gameObject()));
        j["children"] = std::move(children);
    }
    return j;
}

}  // namespace

// Works from the object upward, putting each ancestor's segment in front. For the second child
// named A under Root the first round gives "A[1]" and the next "Root/A[1]".
std::string TrackFile::PathOf(const GameObject& object) {
    std::string path;
    for (const GameObject* go = &object; go;) {
        const Transform* parent = go->transform().parent();
        std::vector<GameObject*> siblings;
        if (parent) {
            for (int i = 0; i < parent->childCount(); ++i) siblings.push_back(&parent->GetChild(i)->gameObject());
        } else if (go->scene()) {
            // A root has no parent to list its siblings, so they come from the scene; an object
            // outside any scene counts as having none.
            siblings = go->scene()->GetRootGameObjects();
        }
        int before = 0, same = 0;
        bool seen = false;
        for (GameObject* s : siblings) {
            if (s == go) seen = true;
            else if (s->name() == go->name()) (seen ? same : before)++;
        }
        std::string segment = go->name();
        // The first of several namesakes gets no index, since PickSegment reads a bare name as
        // index 0.
        if (before > 0) segment += "[" + std::to_string(before) + "]";
        path = path.empty() ? segment : segment + "/" + path;
        go = parent ? &parent->gameObject() : nullptr;
    }
    return path;
}

// Each round picks one segment and narrows the candidates to the children of the object found.
// "Root/A[1]" picks Root among `roots`, then the second A below it. There is no backtracking: if
// the first Root lacks the child, the result is null even when another Root has it.
GameObject* TrackFile::Find(const std::string& path, const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> candidates = roots;
    GameObject* at = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = PickSegment(segment, candidates);
        if (!at) return nullptr;
        if (slash == std::string::npos) return at;
        candidates.clear();
        for (int i = 0; i < at->transform().childCount(); ++i) candidates.push_back(&at->transform().GetChild(i)->gameObject());
        start = slash + 1;
    }
    return at;
}

TrackFile::Result TrackFile::Load(const Json& doc) {
    Result result;
    std::vector<GameObject*> made;
    try {
        if (!doc.is_object()) Fail("file", "must be a JSON object");
        if (doc.contains("format") && doc["format"] != kFormat) Fail("file", std::string("\"format\" must be \"") + kFormat + "\"");
        if (!doc.contains("objects") || !doc["objects"].is_array()) Fail("file", "needs an \"objects\" array");
        std::vector<Pending> pending;
        for (const Json& o : doc["objects"]) {
            size_t before = made.size();
            LoadObject(o, nullptr, "", made, pending);
            // LoadObject records the root before its descendants, so made[before] is the root. It
            // is added here only after its whole subtree has loaded.
            result.roots.push_back(made[before]);
        }
        for (const Pending& p : pending) ApplyBuilder(p, result.roots);
        result.ok = true;
    } catch (const LoadError& e) {
        result.error = e.text;
    } catch (const nlohmann::json::exception& e) {
        result.error = std::string("file: ") + e.what();
    }
    if (!result.ok) {
        // Goes through `made` because a root whose entry failed is not in result.roots yet. Only
        // parentless objects are destroyed here; their children go with them.
        for (GameObject* go : made)
            if (!go->transform().parent()) Destroy(go);
        result.roots.clear();
    }
    return result;
}

TrackFile::Result TrackFile::LoadFile(const std::string& path) {
    std::string bytes, error;
    if (!ContentFiles::Read(path, bytes, error)) {
        Result r;
        r.error = path + ": cannot be read";
        return r;
    }
    Json doc = Json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) {
        Result r;
        r.error = path + ": not valid JSON";
        return r;
    }
    Result r = Load(doc);
    if (!r.ok) r.error = path + ": " + r.error;
    return r;
}

Json TrackFile::Save(const std::vector<GameObject*>& roots) {
    Json doc;
    doc["format"] = kFormat;
    doc["version"] = 1;
    Json objects = Json::array();
    // Null entries and objects already queued for destruction are left out, so a deleted root does
    // not come back on the next load.
    for (const GameObject* go : roots)
        if (go && !go->IsDestroyQueued()) objects.push_back(SaveObject(*go));
    doc["objects"] = std::move(objects);
    return doc;
}

bool TrackFile::SaveFile(const std::string& path, const std::vector<GameObject*>& roots, std::string& error) {
    // Placed next to the target, so the rename stays within one directory.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = tmp + ": cannot be written";
            return false;
        }
        out << Save(roots).dump(2) << "\n";
        // Pushes the buffered text out now, so that a full disk shows in the stream state tested
        // next. Left to the destructor, the failure would go unnoticed. The end of the block
        // closes the file before it is renamed.
        out.flush();
        if (!out) {
            error = tmp + ": write failed";
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace nl
