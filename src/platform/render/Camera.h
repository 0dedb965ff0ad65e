#pragma once
// A camera component. Base cameras render in order of `depth`, each clearing to its colour or sky
// gradient first; each base camera then renders the overlay cameras of its `cameraStack` on top
// (depth cleared, own culling mask), e.g. a camera for 3D UI elements above the scene.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"

namespace nl {

/// What a base camera fills the picture with before drawing.
enum class CameraClearFlags { SolidColor = 0, Skybox = 1, Depth = 2, Nothing = 3 };
/// A base camera renders on its own; an overlay camera only through a base camera's stack.
enum class CameraRenderType { Base = 0, Overlay = 1 };

/// A rectangle in normalised viewport coordinates (0..1, origin bottom-left).
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Behaviour {
public:
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Clip planes, m.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Layers drawn: bit n set draws objects on layer n (default all).
    uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Clear colour of SolidColor.
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f);
    /// Sky gradient of Skybox: colour at the zenith and at the horizon (and below it).
    Color skyTopColor = Color(0.25f, 0.45f, 0.85f);
    Color skyHorizonColor = Color(0.80f, 0.87f, 0.95f);
    /// Order among base cameras (lower first).
    float depth = 0.0f;
    CameraRenderType renderType = CameraRenderType::Base;
    /// Overlay cameras drawn after this base camera, in order.
    std::vector<ObjRef<Camera>> cameraStack;
    /// Interpolated bodies marked to fade (`InterpolatedBody::fadeNearCamera`) fade out closer
    /// than this, gone at under half of it (m; 0: never).
    float fadeNear = 0.0f;
    /// Part of the screen it draws to.
    ViewportRect rect;

    /// The enabled camera tagged "MainCamera", else the first enabled base camera, or nullptr.
    static Camera* main();
    /// Every enabled camera.
    static const std::vector<Camera*>& All();

    /// World → view matrix (left-handed: +Z into the screen).
    Mat4 ViewMatrix() const;
    /// View → clip matrix for a picture of the given aspect (width / height).
    Mat4 ProjectionMatrix(float aspect) const;
    /// A world point → screen pixel (x right, y up from the bottom; z = distance along the view, m).
    Vec3 WorldToScreenPoint(const Vec3& world, float screenWidth, float screenHeight) const;
    /// A screen pixel at distance `z` m → world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen, float screenWidth, float screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nl
