/*
 * Keeps a shared list of enabled cameras and converts points between world space and screen
 * pixels. OnEnable and OnDisable maintain the list that main() searches. WorldToScreenPoint goes
 * through the view matrix, the projection and the viewport rect; ScreenToWorldPoint works back
 * from the pixel, the field of view and a view distance.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace nl {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

// The tag wins over list order and render type, so a tagged overlay camera can be returned.
Camera* Camera::main() {
    Camera* firstBase = nullptr;
    for (Camera* c : Registry()) {
        if (c->CompareTag("MainCamera")) return c;
        if (firstBase == nullptr && c->renderType == CameraRenderType::Base) firstBase = c;
    }
    return firstBase;
}

const std::vector<Camera*>& Camera::All() { return Registry(); }
void Camera::OnEnable() { Registry().push_back(this); }
// Erasing keeps the others in enabling order, which decides the fallback in main().
void Camera::OnDisable() { std::erase(Registry(), this); }

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Vec3 p = t.position();
    return glm::lookAtLH(p, p + t.forward(), t.up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float n = std::max(0.001f, nearClipPlane);
    // Keeps the depth range above zero: near 0 and far 0 become 0.001 and 0.011.
    const float f = std::max(n + 0.01f, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(1e-4f, aspect), n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, float w, float h) const {
    const Mat4 view = ViewMatrix();
    const Vec4 v = view * Vec4(world, 1.0f);
    // The aspect is the viewport's: half the width of 1920x1080 gives 960/1080, about 0.89.
    const Vec4 clip = ProjectionMatrix((w * rect.width) / std::max(1.0f, h * rect.height)) * v;
    // In the camera's own plane w is near 0; the zero factor then yields the viewport centre
    // instead of a division by zero.
    const float iw = std::abs(clip.w) > 1e-8f ? 1.0f / clip.w : 0.0f;
    const float nx = clip.x * iw * 0.5f + 0.5f, ny = clip.y * iw * 0.5f + 0.5f;
    // A point behind the camera still gets a pixel, so check for negative z.
    return Vec3((rect.x + nx * rect.width) * w, (rect.y + ny * rect.height) * h, v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen, float w, float h) const {
    const float aspect = (w * rect.width) / std::max(1.0f, h * rect.height);
    const float nx = ((screen.x / w) - rect.x) / rect.width * 2.0f - 1.0f;
    const float ny = ((screen.y / h) - rect.y) / rect.height * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At 60 degrees and z = 10, the top edge (ny = 1) lies about 5.77 above the view axis.
    const Vec3 viewPoint(nx * tanHalf * aspect * screen.z, ny * tanHalf * screen.z, screen.z);
    return Vec3(glm::inverse(ViewMatrix()) * Vec4(viewPoint, 1.0f));
}

NL_REGISTER_COMPONENT(Camera, "Camera",
    .Field("fieldOfView", &Camera::fieldOfView)
    .Field("nearClipPlane", &Camera::nearClipPlane)
    .Field("farClipPlane", &Camera::farClipPlane)
    .Field("cullingMask", &Camera::cullingMask)
    .Field("clearFlags", &Camera::clearFlags)
    .Field("backgroundColor", &Camera::backgroundColor)
    .Field("skyTopColor", &Camera::skyTopColor)
    .Field("skyHorizonColor", &Camera::skyHorizonColor)
    .Field("depth", &Camera::depth)
    .Field("renderType", &Camera::renderType)
    .Field("cameraStack", &Camera::cameraStack));

}  // namespace nl
