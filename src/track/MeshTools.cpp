/*
 * Builds flat marker meshes by laying out corner positions and index triples and handing them to
 * one shared helper. The public methods differ only in geometry; Build turns their positions into
 * vertices, stores the triangles and then derives the normals. No state is kept between calls, so
 * each result belongs to the caller.
 */
#include "track/MeshTools.h"

#include <cmath>
#include <vector>

#include "platform/core/Transform.h"

namespace nl {

namespace {

std::shared_ptr<Mesh> Build(const char* name, const std::vector<Vec3>& positions, std::vector<uint32_t> indices) {
    std::vector<MeshVertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) vertices[i].position = positions[i];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetData(std::move(vertices), std::move(indices));
    // Needs the triangles set by SetData, so it has to come after it.
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MeshTools::MeshRound(float radio, int pointAmount) {
    std::vector<Vec3> rim;
    std::vector<uint32_t> idx;
    // With fewer than one point the lists stay empty, which also avoids dividing by zero below.
    if (pointAmount >= 1) {
        for (int i = 0; i <= pointAmount; ++i) {
            float angle = 360.0f * float(i) / float(pointAmount);
            rim.push_back(math::AngleAxis(angle, math::kUp) * math::kForward * radio);
        }
        // For pointAmount = 4 this gives (0,1,2), (0,2,3) and (0,3,4); rim point 4 lies at 360°,
        // on top of point 0, so the last triangle has practically no area.
        for (int i = 2; i <= pointAmount; ++i) idx.insert(idx.end(), {0u, uint32_t(i - 1), uint32_t(i)});
    }
    return Build("MeshRound", rim, std::move(idx));
}

std::shared_ptr<Mesh> MeshTools::MeshFan(float angle, float maxRadio, float minRadio) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    for (int k = 0; k <= 60; ++k) {
        // Runs from the full angle at k = 0 down to 0, the +x axis, at k = 60.
        float theta = angle * (1.0f - float(k) / 60.0f) * math::kDeg2Rad;
        v.emplace_back(std::cos(theta) * maxRadio, 0.0f, std::sin(theta) * maxRadio);
        v.emplace_back(std::cos(theta) * minRadio, 0.0f, std::sin(theta) * minRadio);
    }
    for (uint32_t k = 0; k < 60; ++k) {
        // Even indices are outer points and odd ones inner, so step k joins pairs k and k + 1 with
        // two triangles.
        idx.insert(idx.end(), {2 * k, 2 * k + 3, 2 * k + 1});
        idx.insert(idx.end(), {2 * k + 2, 2 * k + 3, 2 * k});
    }
    return Build("MeshFan", v, std::move(idx));
}

std::shared_ptr<Mesh> MeshTools::MeshRect(const Vec3& pos, float width, float height) {
    float w = width / 2, h = height / 2;
    // Only the height of `pos` is used; width 4 and height 2 give corners at x = ±2, z = ±1.
    std::vector<Vec3> v = {{w, pos.y, h}, {w, pos.y, -h}, {-w, pos.y, -h}, {-w, pos.y, h}};
    return Build("MeshRect", v, {0, 1, 2, 0, 2, 3});
}

std::shared_ptr<Mesh> MeshTools::MeshRect(const Transform& target, float width, float height) {
    Vec3 o = target.position(), r = target.right() * (width / 2), f = target.forward() * height;
    std::vector<Vec3> v = {o + r + f, o + r, o - r, o - r + f};
    return Build("MeshRect", v, {0, 1, 2, 0, 2, 3});
}

}  // namespace nl
