#include "world/TrackRoad.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace nl {

void TrackRoad::Awake() {
    if (!spline) spline = GetComponent<SplineComputer>();
    Build();
}

void TrackRoad::Build() {
    SplineComputer* s = spline.get();
    if (!s || s->pointCount() < 2) {
        Log::Warning("TrackRoad: no track spline to build the road from");
        return;
    }
    const float length = s->CalculateLength(0.0, 1.0);
    const int steps = std::max(2, int(std::ceil(length / std::max(0.5f, sampleStep))));
    // Fine probes along the spline; a cross-section is kept every sampleStep metres or sooner
    // where the direction or the up has turned by maxTurn since the last one kept.
    const int probesPerStep = 6;
    const int probes = steps * probesPerStep;
    const float cosTurn = std::cos(std::max(0.1f, maxTurn) * math::kDeg2Rad);
    auto open = [&](double a, double b) {
        for (const auto& g : gaps)
            if (a < g.second && b > g.first) return true;
        return false;
    };
    std::vector<Vec3> verts;
    std::vector<uint32_t> idx;
    std::vector<MeshVertex> meshVerts;
    verts.reserve(size_t(steps + 1) * 2);
    const Transform& t = transform();
    SplineSample last;
    double lastP = 0;
    int rows = 0;
    for (int i = 0; i <= probes; ++i) {
        const double p = double(i) / probes;
        const SplineSample smp = s->Evaluate(p);
        if (rows > 0 && i < probes && i % probesPerStep != 0 && glm::dot(smp.direction, last.direction) > cosTurn &&
            glm::dot(smp.up, last.up) > cosTurn)
            continue;
        const Vec3 half = math::SafeNormalize(smp.right) * (width * 0.5f * smp.size);
        verts.push_back(t.InverseTransformPoint(smp.position - half));
        verts.push_back(t.InverseTransformPoint(smp.position + half));
        if (rows > 0 && !open(lastP, p)) {
            const uint32_t a = uint32_t(2 * (rows - 1)), b = a + 1, c = a + 2, d = a + 3;
            // Winding faces the road's up side.
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
        last = smp;
        lastP = p;
        ++rows;
    }
    triangles_ = int(idx.size() / 3);
    auto* collider = GetComponent<MeshCollider>();
    if (!collider) collider = gameObject().AddComponent<MeshCollider>();
    collider->SetMesh(verts, idx);

    meshVerts.reserve(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        MeshVertex v;
        v.position = verts[i];
        // Lane stripes: lighter near the edges.
        v.color = (i % 2 == 0) ? color : Color(color.r * 1.15f, color.g * 1.15f, color.b * 1.2f, 1);
        meshVerts.push_back(v);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetData(std::move(meshVerts), idx);
    mesh->RecalculateNormals();
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    // The road takes shadows; what it casts falls on itself (the deck under it casts for it).
    renderer->castShadows = false;
    if (!renderer->material) renderer->material = std::make_shared<Material>(Color::White());
}

}  // namespace nl
