#pragma once
// The renderer. With a GL context (OpenGL 3.3 core on desktop, shaders kept to what OpenGL ES 3.0
// also accepts) each frame draws, per base camera in depth order: clear or sky gradient, opaque
// meshes (lit by the directional light, shadowed on the high preset, fogged), transparent meshes
// back to front, particles, trails, then the camera's overlay stack; then the chromatic-aberration
// pass and the resolution scale of the quality preset, then the UI draw list on top.
// Without a context (headless, `--headless`, CI without a display) it is the null renderer:
// frames only empty the UI draw list, and screenshots fail with a log line.

#include <cstdint>
#include <string>
#include <vector>

namespace nl {

/// What the last frame drew.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;  ///< outside every camera's view (or beyond their draw distance)
    int triangles = 0;     ///< mesh triangles drawn
    int farMeshes = 0;     ///< meshes drawn by their coarser far version
    int particles = 0;
    int uiQuads = 0;
    bool postPass = false;
    bool shadowPass = false;
};

class Renderer {
public:
    /// Compiles the shaders and makes the shared GPU objects; call with a GL context current.
    /// `gles` selects "#version 300 es" shaders. False (and a log line) if the context is unusable:
    /// the renderer stays null.
    static bool Init(bool gles = false);
    /// Releases GPU objects (context still current); back to the null renderer.
    static void Shutdown();
    /// True without a usable GL context.
    static bool isNull();

    /// Draws a frame into the default framebuffer of `width`×`height` px.
    static void RenderFrame(int width, int height);
    /// Installs a Render-phase hook drawing each frame at the device's screen size (order 1000;
    /// UI code that fills the draw list hooks in before that). Idempotent.
    static void InstallFrameHook();
    static void RemoveFrameHook();

    /// Reads the last drawn frame (RGBA, top row first) of the default framebuffer.
    static bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
    /// Writes the last drawn frame to a PNG file (stb_image_write); false and a log line on failure.
    static bool Screenshot(const std::string& path, int width, int height);

    static const RenderStats& stats();
};

}  // namespace nl
