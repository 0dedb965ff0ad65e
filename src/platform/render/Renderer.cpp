#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaticAberration.h"
#include "platform/render/GpuGarbage.h"
#include "platform/render/InterpolatedBody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiDrawList.h"

namespace nl {
namespace {

// ---- shaders ------------------------------------------------------------------------------------
// Bodies are written once; the header line picks desktop GL 3.3 core or GLES 3.0.

const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uShadowMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    vColor = aColor;
    vShadow = uShadowMat * w;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
uniform float uSpecular;
uniform int uFog;
uniform int uFogExp;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform int uShadows;
uniform sampler2D uShadowMap;
uniform float uShadowStrength;
out vec4 oColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor * vColor;
    vec3 c = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float nd = max(dot(n, -uLightDir), 0.0);
        float lit = 1.0;
        if (uShadows == 1 && nd > 0.0) {
            vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
            if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
                float d = texture(uShadowMap, p.xy).r;
                if (p.z - 0.002 > d) lit = 1.0 - uShadowStrength;
            }
        }
        // Hemisphere ambient: sky colour from above, ground colour from below.
        vec3 amb = mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5);
        c = c * (amb + uLightColor * nd * lit);
        if (uSpecular > 0.0) {
            vec3 h = normalize(normalize(uCamPos - vWorld) - uLightDir);
            c += uLightColor * (uSpecular * lit * pow(max(dot(n, h), 0.0), 40.0));
        }
    }
    c += uEmission;
    if (uFog == 1) {
        float d = length(vWorld - uCamPos) * uFogDensity;
        float f = uFogExp == 1 ? exp(-d) : exp(-d * d);
        c = mix(uFogColor, c, clamp(f, 0.0, 1.0));
    }
    oColor = vec4(c, base.a);
}
)";

const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// Particles, trails and the UI: world or screen positions with a texture coordinate and colour.
const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kSpriteFs = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uFogExp;
uniform vec3 uCamPos;
uniform int uAdditive;
out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (uFog == 1) {
        float d = length(vWorld - uCamPos) * uFogDensity;
        float f = clamp(uFogExp == 1 ? exp(-d) : exp(-d * d), 0.0, 1.0);
        if (uAdditive == 1) c.rgb *= f; else c.rgb = mix(uFogColor, c.rgb, f);
    }
    oColor = c;
}
)";

// A full-screen triangle from gl_VertexID.
const char* kFullscreenVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;
uniform float uSunGlow;
uniform float uStars;
out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    float t = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uTop, pow(t, 0.6));
    float sd = dot(dir, uSunDir);
    // Sun (or moon) disc with a soft edge and a halo that warms the sky around it.
    c += uSunColor * (smoothstep(uSunCos - 0.00012, uSunCos + 0.00012, sd) + uSunGlow * pow(max(sd, 0.0), 24.0));
    if (uStars > 0.0 && dir.y > 0.02) {
        vec3 q = floor(dir * 260.0);
        float h = fract(sin(dot(q, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
        float star = step(1.0 - 0.012 * uStars, h) * smoothstep(0.02, 0.25, dir.y);
        c += vec3(star * (0.55 + 0.45 * fract(h * 91.7)));
    }
    if (dir.y < 0.0) c = mix(c, uBelow, smoothstep(0.0, 0.06, -dir.y));
    oColor = vec4(c, 1.0);
}
)";

const char* kPostFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform float uIntensity;
out vec4 oColor;
void main() {
    vec2 d = vUv - 0.5;
    vec2 o = d * uIntensity * 0.03;
    float r = texture(uScene, vUv + o).r;
    float g = texture(uScene, vUv).g;
    float b = texture(uScene, vUv - o).b;
    oColor = vec4(r, g, b, 1.0);
}
)";

struct Program {
    GLuint id = 0;
    std::map<std::string, GLint> locations;
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint l = glGetUniformLocation(id, name);
        locations[name] = l;
        return l;
    }
};

struct SpriteVertex {
    Vec3 pos;
    Vec2 uv;
    Vec4 color;
};

struct Drawn {
    Mat4 delta{1.0f};
    Vec3 position{0};
    bool fades = false;
};

struct State {
    bool ready = false;
    bool gles = false;
    Program lit, depth, sprite, sky, post;
    GLuint whiteTex = 0, dotTex = 0;
    GLuint emptyVao = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    // Offscreen picture for the post pass and resolution scale.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    // Shadow map.
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    Mat4 shadowMat{1.0f};
    bool shadowsOn = false;
    RenderStats stats;
    int hookId = -1;
    std::vector<SpriteVertex> spriteBuf;
    // This frame's drawn poses of interpolated bodies, by the renderers under them.
    std::unordered_map<const MeshRenderer*, size_t> drawnOf;
    std::vector<Drawn> drawn;
};

State& S() {
    static State s;
    return s;
}

const Drawn* DrawnOf(const MeshRenderer* r) {
    State& s = S();
    if (s.drawn.empty()) return nullptr;
    auto it = s.drawnOf.find(r);
    return it == s.drawnOf.end() ? nullptr : &s.drawn[it->second];
}

// Where every interpolated body is drawn this frame, and which renderers move with it.
void GatherDrawnPoses() {
    State& s = S();
    s.drawn.clear();
    s.drawnOf.clear();
    for (InterpolatedBody* b : InterpolatedBody::All()) {
        s.drawn.push_back({b->DrawDelta(), b->drawnPosition(), b->fadeNearCamera});
        for (MeshRenderer* r : b->gameObject().GetComponentsInChildren<MeshRenderer>()) s.drawnOf[r] = s.drawn.size() - 1;
    }
}

GLuint Compile(GLenum type, const char* body, bool gles) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const std::string src = header + body;
    const char* p = src.c_str();
    GLuint sh = glCreateShader(type);
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        Log::Error(std::string("Renderer: shader compile failed: ") + log);
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

bool Link(Program& prog, const char* vs, const char* fs, bool gles) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, gles), f = Compile(GL_FRAGMENT_SHADER, fs, gles);
    if (v == 0 || f == 0) return false;
    prog.id = glCreateProgram();
    glAttachShader(prog.id, v);
    glAttachShader(prog.id, f);
    glLinkProgram(prog.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(prog.id, sizeof log, nullptr, log);
        Log::Error(std::string("Renderer: shader link failed: ") + log);
        return false;
    }
    return true;
}

GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool linear, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return t;
}

GLuint TextureId(const Texture* tex) {
    if (tex == nullptr) return S().whiteTex;
    auto& g = tex->gpu();
    if (g.generation != GpuGarbage::generation()) g = Texture::Gpu{};
    if (g.id == 0) {
        g.id = MakeTexture(tex->width(), tex->height(), tex->pixels().data(), tex->filterLinear, tex->wrapRepeat);
        g.revision = tex->revision();
        g.generation = GpuGarbage::generation();
    } else if (g.revision != tex->revision()) {
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width(), tex->height(), GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
        g.revision = tex->revision();
    }
    return g.id;
}

void BindMesh(const Mesh& mesh) {
    auto& g = mesh.gpu();
    if (g.generation != GpuGarbage::generation()) g = Mesh::Gpu{};
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        g.generation = GpuGarbage::generation();
        g.revision = 0;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    } else {
        glBindVertexArray(g.vao);
    }
    if (g.revision != mesh.revision()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(MeshVertex)), mesh.vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)), mesh.indices().data(), GL_STATIC_DRAW);
        g.revision = mesh.revision();
    }
}

// Frustum planes (inward normals, xyz·p + w >= 0 inside) of a view-projection matrix.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& pl : p) pl /= glm::length(Vec3(pl));
    return p;
}

// World-space bounding sphere of a renderer's mesh, inside the frustum and (when `maxDistance` is
// set) within that distance of `eye`.
bool Visible(const std::array<Vec4, 6>& planes, const Mesh& mesh, const Mat4& model, const Vec3& eye = Vec3(0),
             float maxDistance = 0) {
    const Vec3 centre = Vec3(model * Vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
    const Vec3 half = (mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float radius = glm::length(half) * scale;
    if (maxDistance > 0 && glm::length(centre - eye) - radius > maxDistance) return false;
    for (const auto& pl : planes) {
        if (glm::dot(Vec3(pl), centre) + pl.w < -radius) return false;
    }
    return true;
}

void ApplyCull(CullMode mode) {
    if (mode == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

void ApplyBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (mode == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void EnsureSceneTarget(int w, int h) {
    State& s = S();
    if (s.sceneFbo != 0 && s.sceneW == w && s.sceneH == h) return;
    if (s.sceneFbo == 0) {
        glGenFramebuffers(1, &s.sceneFbo);
        glGenTextures(1, &s.sceneColor);
        glGenRenderbuffers(1, &s.sceneDepth);
    }
    s.sceneW = w;
    s.sceneH = h;
    glBindTexture(GL_TEXTURE_2D, s.sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, s.sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Renderer: offscreen framebuffer incomplete");
}

void EnsureShadowMap(int size) {
    State& s = S();
    if (s.shadowFbo != 0 && s.shadowSize == size) return;
    if (s.shadowFbo == 0) {
        glGenFramebuffers(1, &s.shadowFbo);
        glGenTextures(1, &s.shadowTex);
    }
    s.shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, s.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

bool OnLayer(const Component& c, uint32_t mask) { return (mask >> (c.gameObject().layer() & 31)) & 1u; }

// Renders the shadow map around the main camera's view from the sun.
void ShadowPass(const Light& light, int size) {
    State& s = S();
    Camera* cam = Camera::main();
    if (cam == nullptr) return;
    EnsureShadowMap(size);
    const Vec3 dir = glm::normalize(light.transform().forward());
    const Vec3 centre = cam->transform().position() + cam->transform().forward() * 25.0f;
    const Vec3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
    const float half = 40.0f;
    const Mat4 view = glm::lookAtLH(centre - dir * 80.0f, centre, up);
    const Mat4 proj = glm::orthoLH_NO(-half, half, -half, half, 0.1f, 200.0f);
    s.shadowMat = proj * view;
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);  // back faces into the map: less acne on lit faces
    glUseProgram(s.depth.id);
    glUniformMatrix4fv(s.depth.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(s.shadowMat));
    const auto planes = FrustumPlanes(s.shadowMat);
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->mesh || !r->castShadows || (r->material && (!r->material->castShadows || r->material->blend != BlendMode::Opaque)))
            continue;
        const Drawn* drawn = DrawnOf(r);
        const Mat4 model = drawn ? drawn->delta * r->transform().localToWorldMatrix() : r->transform().localToWorldMatrix();
        if (!Visible(planes, *r->mesh, model, centre, r->drawDistance)) continue;
        BindMesh(*r->mesh);
        glUniformMatrix4fv(s.depth.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glDrawElements(GL_TRIANGLES, GLsizei(r->mesh->indices().size()), GL_UNSIGNED_INT, nullptr);
        ++s.stats.drawCalls;
    }
    s.shadowsOn = true;
    ++s.stats.drawCalls;
}

void SetFogUniforms(Program& p, const Vec3& camPos) {
    const bool fog = RenderSettings::fog();
    glUniform1i(p.Loc("uFog"), fog ? 1 : 0);
    const Color fc = RenderSettings::fogColor();
    glUniform3f(p.Loc("uFogColor"), fc.r, fc.g, fc.b);
    glUniform1f(p.Loc("uFogDensity"), RenderSettings::fogDensity());
    glUniform1i(p.Loc("uFogExp"), RenderSettings::fogExponential() ? 1 : 0);
    glUniform3f(p.Loc("uCamPos"), camPos.x, camPos.y, camPos.z);
}

void DrawSprites(const std::vector<SpriteVertex>& verts, GLuint tex, BlendMode blend) {
    State& s = S();
    if (verts.empty()) return;
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(SpriteVertex)), verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    ApplyBlend(blend);
    glUniform1i(s.sprite.Loc("uAdditive"), blend == BlendMode::Additive ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
    ++s.stats.drawCalls;
}

void PushQuad(std::vector<SpriteVertex>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& ca,
              const Vec4& cb, const Vec4& cc, const Vec4& cd, const Vec2& ua = {0, 0}, const Vec2& ub = {1, 0},
              const Vec2& uc = {1, 1}, const Vec2& ud = {0, 1}) {
    out.push_back({a, ua, ca});
    out.push_back({b, ub, cb});
    out.push_back({c, uc, cc});
    out.push_back({a, ua, ca});
    out.push_back({c, uc, cc});
    out.push_back({d, ud, cd});
}

// Draws the scene as one camera sees it into the bound framebuffer's viewport.
void DrawCamera(Camera& cam, int vx, int vy, int vw, int vh, bool base) {
    State& s = S();
    ++s.stats.cameras;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    const float aspect = float(vw) / float(std::max(1, vh));
    const Mat4 view = cam.ViewMatrix();
    const Mat4 proj = cam.ProjectionMatrix(aspect);
    const Mat4 viewProj = proj * view;
    const Vec3 camPos = cam.transform().position();
    glDepthMask(GL_TRUE);
    if (base && cam.clearFlags != CameraClearFlags::Nothing) {
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (cam.clearFlags == CameraClearFlags::SolidColor) {
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // Meshes: opaque first, then transparent back to front.
    const auto planes = FrustumPlanes(viewProj);
    struct Item {
        MeshRenderer* r;
        Material mat;
        float dist;
        Mat4 model;
    };
    std::vector<Item> opaque, transparent;
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->mesh || r->mesh->indices().empty() || !OnLayer(*r, cam.cullingMask)) continue;
        const Drawn* drawn = DrawnOf(r);
        const Mat4 model = drawn ? drawn->delta * r->transform().localToWorldMatrix() : r->transform().localToWorldMatrix();
        if (!Visible(planes, *r->mesh, model, camPos, r->drawDistance)) {
            ++s.stats.meshesCulled;
            continue;
        }
        // Cars close to the camera fade out rather than fill the picture.
        float alpha = 1.0f;
        if (drawn && drawn->fades && cam.fadeNear > 0) {
            const float d = glm::length(drawn->position - camPos);
            alpha = std::clamp((d - 0.45f * cam.fadeNear) / (0.55f * cam.fadeNear), 0.0f, 1.0f);
            if (alpha <= 0.02f) continue;
        }
        Item it{r, r->HasOverrides() || !r->material ? r->EffectiveMaterial() : *r->material, glm::length(Vec3(model[3]) - camPos), model};
        if (alpha < 1.0f) {
            it.mat.color.a *= alpha;
            if (it.mat.blend == BlendMode::Opaque) it.mat.blend = BlendMode::Alpha;
        }
        (it.mat.blend == BlendMode::Opaque ? opaque : transparent).push_back(std::move(it));
    }
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });
    // Opaque meshes near to far: hidden pixels fail the depth test before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.dist < b.dist; });

    glUseProgram(s.lit.id);
    Program& p = s.lit;
    glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    Light* light = Light::Main();
    const Vec3 ldir = light ? glm::normalize(light->transform().forward()) : Vec3(0, -1, 0);
    const Color lc = light ? light->color : Color::Black();
    const float li = light ? light->intensity : 0.0f;
    glUniform3f(p.Loc("uLightDir"), ldir.x, ldir.y, ldir.z);
    glUniform3f(p.Loc("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    const Color amb = RenderSettings::ambientLight();
    glUniform3f(p.Loc("uAmbient"), amb.r, amb.g, amb.b);
    const Color ambGround = RenderSettings::ambientGround();
    glUniform3f(p.Loc("uAmbientGround"), ambGround.r, ambGround.g, ambGround.b);
    SetFogUniforms(p, camPos);
    const bool fogOn = RenderSettings::fog();
    glUniform1i(p.Loc("uTex"), 0);
    glUniform1i(p.Loc("uShadowMap"), 1);
    glUniform1i(p.Loc("uShadows"), s.shadowsOn ? 1 : 0);
    glUniform1f(p.Loc("uShadowStrength"), light ? light->shadowStrength : 0.0f);
    glUniformMatrix4fv(p.Loc("uShadowMat"), 1, GL_FALSE, glm::value_ptr(s.shadowMat));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowsOn ? s.shadowTex : s.whiteTex);
    auto drawItem = [&](const Item& it) {
        const Mat4& model = it.model;
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(p.Loc("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(p.Loc("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
        glUniform4f(p.Loc("uColor"), it.mat.color.r, it.mat.color.g, it.mat.color.b, it.mat.color.a);
        glUniform3f(p.Loc("uEmission"), it.mat.emission.r, it.mat.emission.g, it.mat.emission.b);
        glUniform1i(p.Loc("uLit"), it.mat.lit ? 1 : 0);
        glUniform1f(p.Loc("uSpecular"), it.mat.specular);
        glUniform1i(p.Loc("uFog"), fogOn && it.mat.fog ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(it.mat.mainTexture.get()));
        ApplyCull(it.mat.cullMode);
        ApplyBlend(it.mat.blend);
        BindMesh(*it.r->mesh);
        glDrawElements(GL_TRIANGLES, GLsizei(it.r->mesh->indices().size()), GL_UNSIGNED_INT, nullptr);
        ++s.stats.drawCalls;
        ++s.stats.meshesDrawn;
        s.stats.triangles += it.r->mesh->triangleCount();
    };
    // The sky goes in after the opaque meshes, only where they left the far depth: the pixels
    // under the ground and the scenery are never shaded twice.
    auto drawSky = [&] {
        if (!base || cam.clearFlags != CameraClearFlags::Skybox) return;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(s.sky.id);
        const Mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(s.sky.Loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3f(s.sky.Loc("uCamPos"), camPos.x, camPos.y, camPos.z);
        glUniform3f(s.sky.Loc("uTop"), cam.skyTopColor.r, cam.skyTopColor.g, cam.skyTopColor.b);
        glUniform3f(s.sky.Loc("uHorizon"), cam.skyHorizonColor.r, cam.skyHorizonColor.g, cam.skyHorizonColor.b);
        const RenderSettings::Sky& sky = RenderSettings::sky();
        const Color below = sky.belowHorizon.a > 0 ? sky.belowHorizon : cam.skyHorizonColor;
        glUniform3f(s.sky.Loc("uBelow"), below.r, below.g, below.b);
        const Light* sun = Light::Main();
        const Vec3 toSun = sun ? -glm::normalize(sun->transform().forward()) : Vec3(0, 1, 0);
        glUniform3f(s.sky.Loc("uSunDir"), toSun.x, toSun.y, toSun.z);
        const float sa = sky.sunColor.a;
        glUniform3f(s.sky.Loc("uSunColor"), sky.sunColor.r * sa, sky.sunColor.g * sa, sky.sunColor.b * sa);
        glUniform1f(s.sky.Loc("uSunCos"), std::cos(sky.sunSize * 0.5f * 3.14159265f / 180.0f));
        glUniform1f(s.sky.Loc("uSunGlow"), sky.sunGlow);
        glUniform1f(s.sky.Loc("uStars"), sky.stars);
        glBindVertexArray(s.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++s.stats.drawCalls;
        glDepthMask(GL_TRUE);
        glUseProgram(S().lit.id);
    };

    for (const auto& it : opaque) drawItem(it);
    drawSky();
    glDepthMask(GL_FALSE);
    for (const auto& it : transparent) drawItem(it);

    // Particles and trails: camera-facing, blended, depth-tested without depth writes.
    glDisable(GL_CULL_FACE);
    glUseProgram(s.sprite.id);
    glUniformMatrix4fv(s.sprite.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(s.sprite.Loc("uTex"), 0);
    SetFogUniforms(s.sprite, camPos);
    const Vec3 camRight = cam.transform().right(), camUp = cam.transform().up();
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->particles().empty() || !OnLayer(*ps, cam.cullingMask)) continue;
        auto& buf = s.spriteBuf;
        buf.clear();
        for (const Particle& pt : ps->particles()) {
            const Vec3 c = ps->WorldPosition(pt);
            const Vec3 r = camRight * (pt.size * 0.5f), u = camUp * (pt.size * 0.5f);
            const Vec4 col = pt.color.ToVec4();
            PushQuad(buf, c - r - u, c + r - u, c + r + u, c - r + u, col, col, col, col);
        }
        s.stats.particles += ps->particleCount();
        DrawSprites(buf, ps->texture ? TextureId(ps->texture.get()) : s.dotTex, ps->blend);
    }
    const float now = Time::time();
    for (TrailRenderer* tr : TrailRenderer::All()) {
        const auto& pts = tr->points();
        if (pts.size() < 2 || !OnLayer(*tr, cam.cullingMask)) continue;
        auto& buf = s.spriteBuf;
        buf.clear();
        auto sideAt = [&](size_t i) {
            const Vec3 a = pts[std::min(i + 1, pts.size() - 1)].position, b = pts[i > 0 ? i - 1 : 0].position;
            Vec3 side = glm::cross(a - b, pts[i].position - camPos);
            const float len = glm::length(side);
            return len > 1e-6f ? side / len : camRight;
        };
        auto styleAt = [&](size_t i, float& width, Vec4& col) {
            // 0 at the head (newest point), 1 at the tail.
            const float k = tr->time > 0 ? std::clamp((now - pts[i].born) / tr->time, 0.0f, 1.0f) : 1.0f;
            width = glm::mix(tr->startWidth, tr->endWidth, k);
            col = glm::mix(tr->startColor.ToVec4(), tr->endColor.ToVec4(), k);
        };
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            float w0, w1;
            Vec4 c0, c1;
            styleAt(i, w0, c0);
            styleAt(i + 1, w1, c1);
            const Vec3 s0 = sideAt(i) * (w0 * 0.5f), s1 = sideAt(i + 1) * (w1 * 0.5f);
            PushQuad(buf, pts[i].position - s0, pts[i].position + s0, pts[i + 1].position + s1, pts[i + 1].position - s1, c0, c0, c1, c1);
        }
        DrawSprites(buf, s.whiteTex, tr->blend);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void DrawUi(int width, int height) {
    State& s = S();
    const auto& verts = UiDrawList::vertices();
    if (verts.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ApplyBlend(BlendMode::Alpha);
    glUseProgram(s.sprite.id);
    const Mat4 ortho = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    glUniformMatrix4fv(s.sprite.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(s.sprite.Loc("uFog"), 0);
    glUniform1i(s.sprite.Loc("uAdditive"), 0);
    glUniform1i(s.sprite.Loc("uTex"), 0);
    std::vector<SpriteVertex>& buf = s.spriteBuf;
    buf.clear();
    buf.reserve(verts.size());
    for (const UiVertex& v : verts) buf.push_back({Vec3(v.position, 0.0f), v.uv, v.color.ToVec4()});
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(buf.size() * sizeof(SpriteVertex)), buf.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& b : UiDrawList::batches()) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(int(std::floor(b.clip.x)), int(std::floor(b.clip.y)), int(std::ceil(b.clip.width)), int(std::ceil(b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureId(b.texture.get()));
        glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
        ++s.stats.drawCalls;
    }
    s.stats.uiQuads = int(verts.size() / 6);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

bool Renderer::Init(bool gles) {
    State& s = S();
    if (s.ready) return true;
    s.gles = gles;
    if (!gles && epoxy_gl_version() < 33) {
        Log::Error("Renderer: OpenGL 3.3 is required, the context offers " + std::to_string(epoxy_gl_version()));
        return false;
    }
    if (!Link(s.lit, kLitVs, kLitFs, gles) || !Link(s.depth, kDepthVs, kDepthFs, gles) ||
        !Link(s.sprite, kSpriteVs, kSpriteFs, gles) || !Link(s.sky, kFullscreenVs, kSkyFs, gles) ||
        !Link(s.post, kFullscreenVs, kPostFs, gles)) {
        Log::Error("Renderer: shaders unusable, drawing nothing");
        return false;
    }
    GpuGarbage::SetContextAlive(true);
    const uint8_t white[4] = {255, 255, 255, 255};
    s.whiteTex = MakeTexture(1, 1, white, false, false);
    // A soft round dot for particles without a texture.
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y) {
        for (int x = 0; x < kDot; ++x) {
            const float dx = (float(x) + 0.5f) / kDot * 2 - 1, dy = (float(y) + 0.5f) / kDot * 2 - 1;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &dot[size_t(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * a * 255.0f);
        }
    }
    s.dotTex = MakeTexture(kDot, kDot, dot.data(), true, false);
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    glFrontFace(GL_CW);  // left-handed meshes wind clockwise
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    s.ready = true;
    Log::Info(std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

void Renderer::Shutdown() {
    State& s = S();
    if (!s.ready) return;
    GpuGarbage::Collect();
    for (Program* p : {&s.lit, &s.depth, &s.sprite, &s.sky, &s.post}) glDeleteProgram(p->id);
    glDeleteTextures(1, &s.whiteTex);
    glDeleteTextures(1, &s.dotTex);
    glDeleteVertexArrays(1, &s.emptyVao);
    glDeleteVertexArrays(1, &s.spriteVao);
    glDeleteBuffers(1, &s.spriteVbo);
    if (s.sceneFbo) {
        glDeleteFramebuffers(1, &s.sceneFbo);
        glDeleteTextures(1, &s.sceneColor);
        glDeleteRenderbuffers(1, &s.sceneDepth);
    }
    if (s.shadowFbo) {
        glDeleteFramebuffers(1, &s.shadowFbo);
        glDeleteTextures(1, &s.shadowTex);
    }
    GpuGarbage::SetContextAlive(false);
    const int hook = s.hookId;
    s = State();
    s.hookId = hook;
}

bool Renderer::isNull() { return !S().ready; }

void Renderer::RenderFrame(int width, int height) {
    State& s = S();
    s.stats = RenderStats();
    if (!s.ready || width <= 0 || height <= 0) {
        UiDrawList::Clear();
        return;
    }
    GpuGarbage::Collect();
    const QualityPreset& q = QualitySettings::Current();
    ChromaticAberration* ca = ChromaticAberration::Active();
    const float aberration = ca && q.postProcessing ? std::clamp(ca->intensity, 0.0f, 1.0f) : 0.0f;
    const bool offscreen = aberration > 0.0f || q.resolutionScale < 0.999f;
    const int tw = offscreen ? std::max(1, int(float(width) * q.resolutionScale)) : width;
    const int th = offscreen ? std::max(1, int(float(height) * q.resolutionScale)) : height;

    GatherDrawnPoses();
    s.shadowsOn = false;
    Light* light = Light::Main();
    if (q.shadows && light && light->shadows) {
        ShadowPass(*light, q.shadowMapSize);
        s.stats.shadowPass = true;
    }

    if (offscreen) EnsureSceneTarget(tw, th);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? s.sceneFbo : 0);
    glViewport(0, 0, tw, th);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<Camera*> bases;
    for (Camera* c : Camera::All())
        if (c->renderType == CameraRenderType::Base) bases.push_back(c);
    std::stable_sort(bases.begin(), bases.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : bases) {
        const int vx = int(cam->rect.x * float(tw)), vy = int(cam->rect.y * float(th));
        const int vw = std::max(1, int(cam->rect.width * float(tw))), vh = std::max(1, int(cam->rect.height * float(th)));
        DrawCamera(*cam, vx, vy, vw, vh, true);
        for (const auto& ref : cam->cameraStack) {
            Camera* overlay = ref.get();
            if (overlay != nullptr && overlay->receivesCallbacks() && overlay->renderType == CameraRenderType::Overlay)
                DrawCamera(*overlay, vx, vy, vw, vh, false);
        }
    }

    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(s.post.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.sceneColor);
        glUniform1i(s.post.Loc("uScene"), 0);
        glUniform1f(s.post.Loc("uIntensity"), aberration);
        glBindVertexArray(s.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++s.stats.drawCalls;
        s.stats.postPass = aberration > 0.0f;
    }
    DrawUi(width, height);
    UiDrawList::Clear();
    glBindVertexArray(0);
}

void Renderer::InstallFrameHook() {
    State& s = S();
    if (s.hookId >= 0) return;
    s.hookId = Engine::AddHook(EnginePhase::Render, [] { RenderFrame(DeviceInfo::ScreenWidth(), DeviceInfo::ScreenHeight()); }, 1000);
}

void Renderer::RemoveFrameHook() {
    State& s = S();
    if (s.hookId < 0) return;
    Engine::RemoveHook(s.hookId);
    s.hookId = -1;
}

bool Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (!S().ready || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) std::copy_n(&raw[size_t(height - 1 - y) * row], row, &rgba[size_t(y) * row]);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::Screenshot(const std::string& path, int width, int height) {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(width, height, rgba)) {
        Log::Error("Renderer: no picture to save to \"" + path + "\" (no GL context)");
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Error("Renderer: cannot write screenshot \"" + path + "\"");
        return false;
    }
    return true;
}

const RenderStats& Renderer::stats() { return S().stats; }

}  // namespace nl
