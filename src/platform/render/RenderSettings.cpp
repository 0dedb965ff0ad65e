/*
 * Keeps the scene's fog, ambient light and sky in one static State behind plain getters and
 * setters. A setter stores its value at once and notifies nobody, so a change shows when the value
 * is next read. No lock guards the state, so callers have to share one thread.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace nl {
namespace {
struct State {
    bool fog = false;
    Color fogColor = Color(0.62f, 0.70f, 0.80f);
    float fogDensity = 0.01f;
    Color ambient = Color(0.35f, 0.37f, 0.42f);
    bool hasGround = false;
    Color ambientGround;
    bool fogExp = false;
    RenderSettings::Sky sky;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { S().fogColor = c; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float density) { S().fogDensity = std::max(0.0f, density); }
Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { S().ambient = c; }
Color RenderSettings::ambientGround() { return S().hasGround ? S().ambientGround : S().ambient; }
// Marks the ground colour as given. Until then ambientGround() follows the ambient light, and
// Reset() drops the mark again.
void RenderSettings::SetAmbientGround(const Color& c) {
    S().hasGround = true;
    S().ambientGround = c;
}
bool RenderSettings::fogExponential() { return S().fogExp; }
void RenderSettings::SetFogExponential(bool on) { S().fogExp = on; }
const RenderSettings::Sky& RenderSettings::sky() { return S().sky; }
void RenderSettings::SetSky(const Sky& s) { S().sky = s; }
void RenderSettings::Reset() { S() = State(); }

}  // namespace nl
