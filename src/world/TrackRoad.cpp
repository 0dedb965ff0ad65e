#include "world/TrackRoad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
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
    verts.reserve(size_t(steps + 1) * 2);
    const Transform& t = transform();
    SplineSample last;
    double lastP = 0;
    int rows = 0;
    std::vector<double> rowAt;         // the cross-sections' track fractions
    std::vector<Vec3> centre, across;  // their centres and unit right vectors, local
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
        rowAt.push_back(p);
        centre.push_back(t.InverseTransformPoint(smp.position));
        across.push_back(t.InverseTransformDirection(math::SafeNormalize(smp.right)) * smp.size);
    }
    triangles_ = int(idx.size() / 3);
    auto* collider = GetComponent<MeshCollider>();
    if (!collider) collider = gameObject().AddComponent<MeshCollider>();
    collider->SetMesh(verts, idx);

    // The drawn road on the collider's cross-sections: pieces of kChunkSteps of them, across the
    // lanes' tyre tracks, with a plain far version (the two edges) beyond kDetailDistance.
    for (auto& c : chunks_)
        if (GameObject* go = c.get()) Destroy(go);
    chunks_.clear();
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
    if (!renderer->material) renderer->material = std::make_shared<Material>(Color::White());
    renderer->mesh.reset();  // the pieces draw it, with this renderer's material
    const float hw = width * 0.5f;
    // Columns across (m from the centre line): the edges, the dusty metre inside them, the lane
    // lines and the tyre tracks of three lanes (centred at 0 and ±4.5 m, wheels 0.9 m out).
    const float columns[] = {-hw, -hw + 1.0f, -5.4f, -3.6f, -2.25f, -0.9f, 0.9f, 2.25f, 3.6f, 5.4f, hw - 1.0f, hw};
    constexpr int kCols = int(std::size(columns));
    auto hash = [](uint32_t a, uint32_t b) {
        uint32_t h = a * 73856093u ^ b * 19349663u ^ 0x9E3779B9u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return float(h & 0xFFFFu) / 65535.0f;  // 0..1
    };
    // The asphalt's shade at column j of cross-section i, as amounts added to `color` (so a dark
    // road shows them as much as a pale one): coarse grain, darker rubber in the tyre tracks,
    // pale dust along the edges, a slow change of tone every few tens of metres, and now and then
    // a patch of newer (darker) or older (paler) surface over a few metres of a lane or two.
    auto shade = [&](int i, int j) {
        float k = (hash(uint32_t(i), uint32_t(j)) - 0.5f) * 0.11f;
        k += (hash(uint32_t(i / 10), 577u) - 0.5f) * 0.05f;
        const float x = std::fabs(columns[j]);
        if (x == 0.9f || x == 3.6f || x == 5.4f) k -= 0.05f;
        if (j == 0 || j == kCols - 1) k += 0.07f;
        const int patch = i / 5;
        const float p = hash(uint32_t(patch), 977u);
        if (p < 0.3f) {
            const int from = 1 + int(hash(uint32_t(patch), 31u) * float(kCols - 4));
            if (j >= from && j <= from + 2) k += p < 0.15f ? -0.06f : 0.06f;
        }
        auto ch = [k](float v) { return std::clamp(v + k, 0.0f, 1.0f); };
        return Color(ch(color.r), ch(color.g), ch(color.b), 1);
    };
    constexpr int kChunkSteps = 40;
    constexpr float kDetailDistance = 140.0f;
    const int lastRow = rows - 1;
    for (int c0 = 0; c0 < lastRow; c0 += kChunkSteps) {
        const int c1 = std::min(lastRow, c0 + kChunkSteps);
        std::vector<MeshVertex> near, far;
        std::vector<uint32_t> nearIdx, farIdx;
        for (int i = c0; i <= c1; ++i) {
            for (int j = 0; j < kCols; ++j) {
                MeshVertex v;
                v.position = centre[size_t(i)] + across[size_t(i)] * columns[j];
                v.color = shade(i, j);
                near.push_back(v);
            }
            for (float side : {-hw, hw}) {
                MeshVertex v;
                v.position = centre[size_t(i)] + across[size_t(i)] * side;
                v.color = color;
                far.push_back(v);
            }
            if (i > c0 && !open(rowAt[size_t(i - 1)], rowAt[size_t(i)])) {
                const uint32_t row = uint32_t(i - c0 - 1);
                for (uint32_t j = 0; j + 1 < uint32_t(kCols); ++j) {
                    const uint32_t a = row * kCols + j, b = a + 1, cc = a + kCols, d = cc + 1;
                    nearIdx.insert(nearIdx.end(), {a, cc, b, b, cc, d});
                }
                const uint32_t a = row * 2, b = a + 1, cc = a + 2, d = a + 3;
                farIdx.insert(farIdx.end(), {a, cc, b, b, cc, d});
            }
        }
        if (nearIdx.empty()) continue;
        GameObject* go = GameObject::Create("Track", &gameObject().transform());
        go->SetLayer(gameObject().layer());
        auto* piece = go->AddComponent<MeshRenderer>();
        piece->mesh = std::make_shared<Mesh>();
        piece->mesh->SetData(std::move(near), nearIdx);
        piece->mesh->RecalculateNormals();
        piece->farMesh = std::make_shared<Mesh>();
        piece->farMesh->SetData(std::move(far), farIdx);
        piece->farMesh->RecalculateNormals();
        piece->farMeshDistance = kDetailDistance;
        piece->material = renderer->material;
        // The road takes shadows; what it casts falls on itself (the deck under it casts for it).
        piece->castShadows = false;
        chunks_.emplace_back(go);
    }
}

}  // namespace nl
