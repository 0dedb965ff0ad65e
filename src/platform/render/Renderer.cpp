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

// The lit shader comes in variants, one per combination of the features a draw needs (the
// header defines TEX, LIT, TWO_SIDED, SHADOWS, SPECULAR, VERTEX_SPECULAR, FOG and FOG_EXP2):
// software GL runs every line of a shader for every pixel, whatever a uniform switch says, so each
// variant holds only its own work. The sun and the hemisphere ambient are worked out per vertex,
// which is exact for the flat-shaded meshes (a face's vertices share its normal); a two-sided
// face gets a second colour for its back. With shadows or a highlight the sun's part is kept
// apart (vSun) so a pixel only looks up the shadow map and adds the sun where it is lit. The
// per-pixel highlight (SPECULAR) takes the face's normal and the direction to the camera as the
// vertices give them: a face's normal does not change across it, and the view direction changes
// slowly over a car's faces, so only the half vector is normalised per pixel. A plain variant (no
// texture, shadows or per-pixel highlight) goes further: emission and fog are folded in per vertex
// too, and its pixels only take the interpolated colour. Fog changes slowly over the size of the
// faces it is used on (roads, ground cells, props), so per vertex it looks the same.
// VERTEX_SPECULAR is the cheap highlight: worked out per vertex with a lower power (a broad sheen
// that interpolates well over a car's faces) and added to the vertex's colour.
const char* kLitCommon = R"(
#if !defined(TEX) && !defined(SHADOWS) && !defined(SPECULAR)
#define PLAIN
#endif
#if defined(LIT) && (defined(SHADOWS) || defined(SPECULAR))
#define VERTEX_SUN
#endif
#if defined(FOG) && !defined(PLAIN)
#define WORLD
#endif
#ifdef FOG
// How much of a surface `dist` away shows through the fog (1 clear, 0 all fog); it also fades
// into the fog by the end of the draw distance (fade: end, 1 / width).
float FogVisibility(float dist, float density, vec2 fade) {
    float d = dist * density;
#ifdef FOG_EXP2
    float f = exp(-d * d);
#else
    float f = exp(-d);
#endif
    return clamp(f * clamp((fade.x - dist) * fade.y, 0.0, 1.0), 0.0, 1.0);
}
#endif
)";

const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uColor;
out vec4 vColor;
#ifdef TEX
layout(location = 2) in vec2 aUv;
out vec2 vUv;
#endif
#ifdef WORLD
out vec3 vWorld;
#endif
#if defined(SPECULAR) || defined(VERTEX_SPECULAR) || (defined(PLAIN) && defined(FOG))
uniform vec3 uCamPos;
#endif
#ifdef LIT
uniform mat3 uNormalMat;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
#ifdef TWO_SIDED
out vec3 vBack;
#endif
#ifdef SPECULAR
out vec3 vNormal;
out vec3 vView;
#endif
#ifdef VERTEX_SPECULAR
uniform float uSpecular;
#endif
#ifdef SHADOWS
uniform mat4 uShadowMat;
out vec4 vShadow;
#endif
#ifdef VERTEX_SUN
out vec3 vSun;
#ifdef TWO_SIDED
out vec3 vBackSun;
#endif
#endif
#endif
#ifdef PLAIN
uniform vec3 uEmission;
#ifdef FOG
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec2 uFade;
#endif
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vColor = aColor * uColor;
#ifdef TEX
    vUv = aUv;
#endif
#ifdef WORLD
    vWorld = w.xyz;
#endif
#ifdef LIT
    vec3 n = normalize(uNormalMat * aNormal);
#ifdef SHADOWS
    vShadow = uShadowMat * w;
#endif
#ifdef SPECULAR
    vNormal = n;
    vView = normalize(uCamPos - w.xyz);
#endif
    // Hemisphere ambient: sky colour from above, ground colour from below.
    float nd = dot(n, -uLightDir);
#ifdef VERTEX_SUN
    vSun = vColor.rgb * uLightColor * max(nd, 0.0);
#ifdef TWO_SIDED
    vBackSun = vColor.rgb * uLightColor * max(-nd, 0.0);
    vBack = vColor.rgb * mix(uAmbientGround, uAmbient, 0.5 - n.y * 0.5);
#endif
    vColor.rgb *= mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5);
#else
#ifdef TWO_SIDED
    vBack = vColor.rgb * (mix(uAmbientGround, uAmbient, 0.5 - n.y * 0.5) + uLightColor * max(-nd, 0.0));
#endif
    vColor.rgb *= mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5) + uLightColor * max(nd, 0.0);
#endif
#ifdef VERTEX_SPECULAR
    vec3 h = normalize(normalize(uCamPos - w.xyz) - uLightDir);
    float sp = max(dot(n, h), 0.0), sp2 = sp * sp, sp4 = sp2 * sp2, sp8 = sp4 * sp4;
    // The power 12 at half strength: a broader lobe holds less light at its peak.
    vec3 highlight = uLightColor * (uSpecular * 0.5 * sp8 * sp4);
#ifdef VERTEX_SUN
    vSun += highlight;
#else
    vColor.rgb += highlight;
#endif
#endif
#endif
#ifdef PLAIN
    vColor.rgb += uEmission;
#if defined(LIT) && defined(TWO_SIDED)
    vBack += uEmission;
#endif
#ifdef FOG
    float f = FogVisibility(length(w.xyz - uCamPos), uFogDensity, uFade);
    vColor.rgb = mix(uFogColor, vColor.rgb, f);
#if defined(LIT) && defined(TWO_SIDED)
    vBack = mix(uFogColor, vBack, f);
#endif
#endif
#endif
    gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(
in vec4 vColor;
out vec4 oColor;
#ifdef PLAIN
#if defined(LIT) && defined(TWO_SIDED)
in vec3 vBack;
#endif
void main() {
    oColor = vColor;
#if defined(LIT) && defined(TWO_SIDED)
    if (!gl_FrontFacing) oColor.rgb = vBack;
#endif
}
#else
uniform vec3 uEmission;
#ifdef TEX
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef WORLD
in vec3 vWorld;
uniform vec3 uCamPos;
#endif
#ifdef LIT
#ifdef TWO_SIDED
in vec3 vBack;
#endif
#ifdef SPECULAR
in vec3 vNormal;
in vec3 vView;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uSpecular;
#endif
#ifdef SHADOWS
in vec4 vShadow;
uniform sampler2D uShadowMap;
uniform float uShadowStrength;
#endif
#ifdef VERTEX_SUN
in vec3 vSun;
#ifdef TWO_SIDED
in vec3 vBackSun;
#endif
#endif
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec2 uFade;
#endif
void main() {
    vec4 base = vColor;
#if defined(LIT) && defined(TWO_SIDED)
    if (!gl_FrontFacing) base.rgb = vBack;
#endif
#ifdef TEX
    vec4 texel = texture(uTex, vUv);
    base *= texel;
#endif
    vec3 c = base.rgb;
#ifdef LIT
#ifdef SHADOWS
    // 1 where the sun reaches, 1 - strength in the shadow of something nearer to it.
    float lit = 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
        if (p.z - 0.002 > texture(uShadowMap, p.xy).r) lit = 1.0 - uShadowStrength;
    }
#else
    const float lit = 1.0;
#endif
#ifdef VERTEX_SUN
    vec3 sun = vSun;
#ifdef TWO_SIDED
    if (!gl_FrontFacing) sun = vBackSun;
#endif
#ifdef TEX
    sun *= texel.rgb;
#endif
    c += sun * lit;
#endif
#ifdef SPECULAR
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
    vec3 h = normalize(vView - uLightDir);
    float s = max(dot(n, h), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8 * s8 * s8;
    c += uLightColor * (uSpecular * lit * s32 * s8);  // the power 40 without pow()
#endif
#endif
    c += uEmission;
#ifdef FOG
    c = mix(uFogColor, c, FogVisibility(length(vWorld - uCamPos), uFogDensity, uFade));
#endif
    oColor = vec4(c, base.a);
}
#endif
)";

// Shares attribute location 0 with the lit shader, so the vertex arrays BindMesh sets up serve
// both. The view-projection it receives is the sun's.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// The shadow framebuffer has no colour attachment, so this output goes nowhere; only the depth
// written by the rasterizer is kept.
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

// An additive sprite fades towards black in fog, because black adds nothing to the picture behind
// it; mixing in the fog colour would make distant sparks brighten the fog. Other sprites blend
// into the fog colour and keep their alpha. The UI uses the same shader with uFog at 0.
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

// The sky behind everything: a polygon of the picture (its corners in uCorners) whose far-plane
// points, taken back to the world per vertex, interpolate to each pixel's view direction. STARS
// adds the night's stars.
const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec2 uCorners[6];
out vec4 vFar;
void main() {
    vec2 p = uCorners[gl_VertexID];
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The disc edge is soft over a small band of the cosine: a 2.5 degree disc has a half angle of
// 1.25 degrees, so uSunCos is about 0.99976 and the edge runs 0.00012 to either side of it. The
// halo is the cosine to the power 24, built from squares. Below the horizon the colour reaches
// uBelow once dir.y is down to -0.06. Stars start above 0.02 and gain full strength at 0.25, so
// they do not crowd the horizon.
const char* kSkyFs = R"(
in vec4 vFar;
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
    vec3 dir = normalize(vFar.xyz / vFar.w - uCamPos);
    // The gradient runs with the elevation to the power 0.6: s^1.2 for s = sqrt(elevation), as a
    // polynomial within 0.002 of it (software GL spends far less on it than on pow()).
    float s = sqrt(clamp(dir.y, 0.0, 1.0));
    vec3 c = mix(uHorizon, uTop, s * (0.52878 + s * (1.13946 + s * (-1.12941 + s * 0.46316))));
    float sd = dot(dir, uSunDir);
    // Sun (or moon) disc with a soft edge and a halo that warms the sky around it.
    float g = max(sd, 0.0), g2 = g * g, g4 = g2 * g2, g8 = g4 * g4, g16 = g8 * g8;
    c += uSunColor * (smoothstep(uSunCos - 0.00012, uSunCos + 0.00012, sd) + uSunGlow * g16 * g8);
#ifdef STARS
    if (dir.y > 0.02) {
        vec3 q = floor(dir * 260.0);
        float h = fract(sin(dot(q, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
        float star = step(1.0 - 0.012 * uStars, h) * smoothstep(0.02, 0.25, dir.y);
        c += vec3(star * (0.55 + 0.45 * fract(h * 91.7)));
    }
#endif
    if (dir.y < 0.0) c = mix(c, uBelow, smoothstep(0.0, 0.06, -dir.y));
    oColor = vec4(c, 1.0);
}
)";

// Red is read a little further from the centre and blue a little nearer, so the fringes grow
// towards the edges and vanish in the middle. At the right edge d.x is 0.5, and full intensity
// shifts by 0.5 * 0.03 = 0.015 of the width, or 15 px in a picture 1000 px wide.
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

// Every uniform of the programs, looked up once when a program links.
enum class Uni { Additive, Ambient, AmbientGround, Below, CamPos, Color, Corners, Emission, Fade, Fog, FogColor, FogDensity, FogExp, Horizon, Intensity, InvViewProj, LightColor, LightDir, Model, NormalMat, Scene, ShadowMap, ShadowMat, ShadowStrength, Specular, Stars, SunColor, SunCos, SunDir, SunGlow, Tex, Top, ViewProj, Count };
// Entry i names the uniform of the Uni value i, so both lists have to change together and keep the
// same order.
constexpr const char* kUniformNames[] = {"uAdditive", "uAmbient", "uAmbientGround", "uBelow", "uCamPos", "uColor", "uCorners", "uEmission", "uFade", "uFog", "uFogColor", "uFogDensity", "uFogExp", "uHorizon", "uIntensity", "uInvViewProj", "uLightColor", "uLightDir", "uModel", "uNormalMat", "uScene", "uShadowMap", "uShadowMat", "uShadowStrength", "uSpecular", "uStars", "uSunColor", "uSunCos", "uSunDir", "uSunGlow", "uTex", "uTop", "uViewProj"};
// This compares the counts only; the order of the names is up to whoever edits them.
static_assert(std::size(kUniformNames) == size_t(Uni::Count));

// A linked GL program with its uniform locations. An id of 0 means that it is not usable, which
// LitProgram relies on.
struct Program {
    GLuint id = 0;
    std::array<GLint, size_t(Uni::Count)> locations{};
    int pass = -1;  // the camera pass whose shared uniforms (light, fog, view) it holds
    GLint Loc(Uni u) const { return locations[size_t(u)]; }
    // A uniform that a program lacks, or that its compiler dropped, gets location -1, and GL
    // ignores writes to -1. That lets the drawing code set the same uniforms on each lit variant
    // without asking which ones it has.
    void LookUp() {
        for (size_t i = 0; i < locations.size(); ++i) locations[i] = glGetUniformLocation(id, kUniformNames[i]);
    }
};

// The layout must match the attribute pointers that Init sets on spriteVao: position at 0, texture
// coordinate at 1, colour at 2, as in kSpriteVs.
struct SpriteVertex {
    Vec3 pos;
    Vec2 uv;
    Vec4 color;
};

// The pose in which an interpolated body is drawn this frame. `delta` is a world-space matrix
// applied on the left of a renderer's own local-to-world matrix, and `position` serves the fade
// close to the camera.
struct Drawn {
    Mat4 delta{1.0f};
    Vec3 position{0};
    bool fades = false;
};

// The lit shader's features, one bit each; a draw's bits pick its variant.
enum LitFeature : unsigned {
    kTex = 1, kLit = 2, kShadows = 4, kSpecular = 8, kFog = 16, kFogExp2 = 32, kTwoSided = 64, kVertexSpecular = 128,
    kLitVariants = 256
};

// What a mesh draw needs of its material (renderer overrides and the near fade applied).
struct DrawItem {
    MeshRenderer* r;
    const Mesh* mesh;  // the renderer's mesh, or its far mesh
    Color color, emission;
    const Texture* texture;
    CullMode cull;
    BlendMode blend;
    int queue;
    // A mix of LitFeature bits; it is also the index into State::lit.
    unsigned features;
    float specular;
    float fadeEnd;  // m: fogged out by here (0: no fade)
    float dist;
    Mat4 model;
};

// A shadow map of the meshes that stand still, around `centre` (light space, m).
struct StaticShadow {
    GLuint fbo = 0, tex = 0;
    int size = 0;
    Vec3 centre{0};
    float half = 0;
    Mat4 mat{1.0f};
    Vec3 dir{0};  // the sunlight it was drawn with
    bool valid = false;
    // The casters drawn into it, with the pose they were drawn in.
    std::unordered_map<const MeshRenderer*, Mat4> casters;
};

// `tried` is kept apart from the program id so that a variant that failed to link is not compiled
// and logged again on each draw.
struct LitVariant {
    Program program;
    bool tried = false;
};

struct State {
    bool ready = false;
    bool gles = false;
    std::array<LitVariant, kLitVariants> lit;
    int pass = 0;  // camera passes drawn, for the variants' shared uniforms
    std::vector<DrawItem> opaque, transparent;
    Program depth, sprite, sky, starSky, post;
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
    std::array<Vec4, 6> shadowPlanes{};  // the shadow map's box: only meshes inside it take shadows
    bool shadowsOn = false;
    // What stands still is drawn into a map of its own a few times a second, not every frame;
    // each frame copies it and adds what moves. While the camera travels, the next one is drawn
    // a quarter a frame beside the one in use.
    std::array<StaticShadow, 2> still;
    int stillFront = 0;
    int stillBand = -1;  // the quarter of the back map drawn next (-1: none being drawn)
    Vec3 lastAim{0};
    bool lastAimSet = false;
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

// Returns nullptr for a renderer that is under no interpolated body, which then uses its plain
// transform. The pointer is good until GatherDrawnPoses runs again.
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
        // The map stores an index, not a pointer, because `drawn` may move its elements as it
        // grows. A renderer under two nested bodies keeps the one visited last.
        for (MeshRenderer* r : b->gameObject().GetComponentsInChildren<MeshRenderer>()) s.drawnOf[r] = s.drawn.size() - 1;
    }
}

// GLSL wants `#version` before anything else but comments and blanks, so the header goes first,
// then the defines, then the body that tests them. Returns 0 after logging the compiler's message
// when the shader does not compile.
GLuint Compile(GLenum type, const char* body, bool gles, const std::string& defines) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const std::string src = header + defines + body;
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

bool Link(Program& prog, const char* vs, const char* fs, bool gles, const std::string& defines = "") {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, gles, defines), f = Compile(GL_FRAGMENT_SHADER, fs, gles, defines);
    if (v == 0 || f == 0) return false;
    prog.id = glCreateProgram();
    glAttachShader(prog.id, v);
    glAttachShader(prog.id, f);
    glLinkProgram(prog.id);
    // GL keeps attached shaders alive until their program goes, so flagging them for deletion here
    // leaves the program intact.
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
    prog.LookUp();
    return true;
}


// The lit variant with `features`, linked the first time it is asked for (nullptr if it fails).
Program* LitProgram(unsigned features) {
    State& s = S();
    LitVariant& v = s.lit[features];
    if (v.tried) return v.program.id ? &v.program : nullptr;
    v.tried = true;
    std::string defines;
    const std::pair<unsigned, const char*> names[] = {{kTex, "TEX"},         {kLit, "LIT"}, {kShadows, "SHADOWS"},
                                                      {kSpecular, "SPECULAR"}, {kFog, "FOG"}, {kFogExp2, "FOG_EXP2"}, {kTwoSided, "TWO_SIDED"},
                                                      {kVertexSpecular, "VERTEX_SPECULAR"}};
    for (const auto& [bit, name] : names)
        if (features & bit) defines += std::string("#define ") + name + "\n";
    if (!Link(v.program, kLitVs, kLitFs, s.gles, defines + kLitCommon)) {
        Log::Error("Renderer: lit shader variant [" + defines + "] unusable, its meshes are not drawn");
        v.program = Program();
        return nullptr;
    }
    return &v.program;
}

GLuint MakeTexture(int w, int h, const uint8_t* pixels, bool linear, bool repeat, bool alpha = false) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    if (alpha) {
        // One byte a pixel, sampled as white with that alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return t;
}

// The texture's GL name, uploaded (or refreshed) first where needed. A texture read from a file
// lets its CPU copy go once uploaded: the driver keeps one, and a new context reads the file again.
GLuint TextureId(const Texture* tex) {
    if (tex == nullptr) return S().whiteTex;
    auto& g = tex->gpu();
    if (g.generation != GpuGarbage::generation()) g = Texture::Gpu{};
    const bool alpha = tex->format() == Texture::Format::Alpha8;
    if (g.id == 0) {
        tex->EnsurePixels();
        const uint8_t* data = tex->pixels().empty() ? nullptr : tex->pixels().data();
        g.id = MakeTexture(tex->width(), tex->height(), data, tex->filterLinear, tex->wrapRepeat, alpha);
        g.revision = tex->revision();
        g.generation = GpuGarbage::generation();
        tex->ReleasePixels();
    } else if (g.revision != tex->revision()) {
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width(), tex->height(), alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                        tex->pixels().data());
        g.revision = tex->revision();
    }
    return g.id;
}

// Leaves the mesh's vertex array bound, ready for glDrawElements. The attribute layout is recorded
// once, while the buffers are filled again whenever the mesh's revision differs from the uploaded
// one.
void BindMesh(const Mesh& mesh) {
    auto& g = mesh.gpu();
    if (g.generation != GpuGarbage::generation()) g = Mesh::Gpu{};
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        g.generation = GpuGarbage::generation();
        // Revision 0 stands for empty buffers, so the comparison at the end uploads any mesh whose
        // revision is something else.
        g.revision = 0;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The index buffer binding is stored in the vertex array, so this must come after
        // glBindVertexArray; later draws then need to bind only the array.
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
    // glm stores columns, so after the transpose t[i] is row i. A clip-space point is inside when
    // -w <= x, y, z <= w, and each bound gives one plane: row 3 plus row 0 is the left one, row 3
    // minus row 0 the right. The near plane as t[3] + t[2] assumes depth from -1 to 1.
    const Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Scaling each plane to a unit normal makes its dot product a true distance, which Visible
    // compares with a radius.
    for (auto& pl : p) pl /= glm::length(Vec3(pl));
    return p;
}

// World-space bounding sphere of a renderer's mesh, inside the frustum and (when `maxDistance` is
// set) within that distance of `eye`.
bool Visible(const std::array<Vec4, 6>& planes, const Mesh& mesh, const Mat4& model, const Vec3& eye = Vec3(0),
             float maxDistance = 0, Vec3* centreOut = nullptr, float* nearOut = nullptr) {
    const Vec3 centre = Vec3(model * Vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
    if (centreOut) *centreOut = centre;
    const Vec3 half = (mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
    // The largest axis scale keeps the sphere big enough under uneven scaling. With half extents
    // (1, 2, 2), whose length is 3, and a largest scale of 2, the radius is 6.
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float radius = glm::length(half) * scale;
    // Distance to the sphere's near side, negative when `eye` is inside it. Both out values are
    // written before the tests, so they are set even for a mesh that is rejected.
    const float nearest = glm::length(centre - eye) - radius;
    if (nearOut) *nearOut = nearest;
    if (maxDistance > 0 && nearest > maxDistance) return false;
    for (const auto& pl : planes) {
        // Rejects a sphere only when it lies wholly behind one plane. One near a frustum corner
        // may pass though it cannot be seen, which costs a draw but never drops a visible mesh.
        if (glm::dot(Vec3(pl), centre) + pl.w < -radius) return false;
    }
    return true;
}

// Front and back follow the clockwise winding that Init selects with glFrontFace.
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
        // Alpha blending gives the alpha channel its own factors so that covering an opaque pixel
        // keeps it opaque: source alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour
        // factors would give 0.25 + 0.5 = 0.75. Additive blending adds the colour weighted by its
        // alpha and never darkens.
        glEnable(GL_BLEND);
        if (mode == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Makes the offscreen picture, or gives it new storage when the size changes; the GL names stay
// the same. The framebuffer is left bound only on the path that allocates, so the caller binds its
// target itself afterwards.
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

void MakeDepthMap(GLuint& fbo, GLuint& tex, int size) {
    if (fbo == 0) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &tex);
    }
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void EnsureShadowMap(int size) {
    State& s = S();
    if (s.shadowFbo != 0 && s.shadowSize == size) return;
    s.shadowSize = size;
    MakeDepthMap(s.shadowFbo, s.shadowTex, size);
    for (StaticShadow& m : s.still) {
        MakeDepthMap(m.fbo, m.tex, size);
        m.size = size;
        m.valid = false;
        m.casters.clear();
    }
    s.stillBand = -1;
}

// Tests one bit of the camera's mask: mask 5 (binary 101) shows layers 0 and 2 but not 1. The `&
// 31` keeps the shift within the 32 bits of the mask.
bool OnLayer(const Component& c, uint32_t mask) { return (mask >> (c.gameObject().layer() & 31)) & 1u; }

bool CastsShadow(const MeshRenderer& r) {
    return r.mesh && r.castShadows && (!r.material || (r.material->castShadows && r.material->blend == BlendMode::Opaque));
}

Mat4 ModelOf(const MeshRenderer& r) {
    const Drawn* drawn = DrawnOf(&r);
    return drawn ? drawn->delta * r.transform().localToWorldMatrix() : r.transform().localToWorldMatrix();
}

// The sun's view (a rotation: light space has x and y across the sunlight, z along it).
Mat4 LightView(const Vec3& dir) {
    const Vec3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
    return glm::lookAtLH(Vec3(0), dir, up);
}

// The orthographic box around a light-space centre: `half` m across, rows y0..y1 of it (-1..1),
// from 80 m towards the sun to 120 m beyond the centre.
Mat4 LightBox(const Mat4& view, const Vec3& c, float half, float y0 = -1, float y1 = 1) {
    return glm::orthoLH_NO(c.x - half, c.x + half, c.y + y0 * half, c.y + y1 * half, c.z - 80.0f, c.z + 120.0f) * view;
}

// Draws the casters inside `planes` into the bound depth map with `mat`; fills `drawnSet` with
// the ones drawn (when given), and skips the ones `skip` says no to.
template <typename Skip>
void DrawCasters(const Mat4& mat, const std::array<Vec4, 6>& planes, const Vec3& eye, Skip skip,
                 std::unordered_map<const MeshRenderer*, Mat4>* drawnSet) {
    State& s = S();
    glUniformMatrix4fv(s.depth.Loc(Uni::ViewProj), 1, GL_FALSE, glm::value_ptr(mat));
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!CastsShadow(*r)) continue;
        const Mat4 model = ModelOf(*r);
        if (skip(*r, model)) continue;
        if (!Visible(planes, *r->mesh, model, eye, r->drawDistance)) continue;
        if (drawnSet) (*drawnSet)[r] = model;
        BindMesh(*r->mesh);
        glUniformMatrix4fv(s.depth.Loc(Uni::Model), 1, GL_FALSE, glm::value_ptr(model));
        glDrawElements(GL_TRIANGLES, GLsizei(r->mesh->indices().size()), GL_UNSIGNED_INT, nullptr);
        ++s.stats.drawCalls;
    }
}

// A caster that moves: a car (an interpolated body), or one that has moved since the still map
// was drawn, or one the still map does not hold.
bool Moves(const MeshRenderer& r, const Mat4& model, const StaticShadow& still) {
    if (DrawnOf(&r)) return true;
    auto it = still.casters.find(&r);
    return it == still.casters.end() || it->second != model;
}

// Draws quarter `band` (0..3; -1 all of it) of the still map `m` around light-space `centre`.
void DrawStill(StaticShadow& m, const Mat4& view, const Vec3& centre, float half, const Vec3& eye, int band) {
    State& s = S();
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, m.size, m.size);
    if (band <= 0) {
        m.centre = centre;
        m.half = half;
        m.mat = LightBox(view, centre, half);
        m.dir = glm::normalize(Vec3(glm::inverse(view)[2]));
        m.casters.clear();
        m.valid = false;
    }
    const int first = band < 0 ? 0 : band, last = band < 0 ? 3 : band;
    auto still = [](const MeshRenderer& r, const Mat4&) { return DrawnOf(&r) != nullptr; };
    glEnable(GL_SCISSOR_TEST);
    for (int k = first; k <= last; ++k) {
        glScissor(0, m.size * k / 4, m.size, m.size * (k + 1) / 4 - m.size * k / 4);
        glClear(GL_DEPTH_BUFFER_BIT);
        const float y0 = -1.0f + 0.5f * float(k), y1 = y0 + 0.5f;
        DrawCasters(m.mat, FrustumPlanes(LightBox(view, m.centre, m.half, y0, y1)), eye, still, &m.casters);
    }
    glDisable(GL_SCISSOR_TEST);
    if (last == 3) m.valid = true;
    ++s.stats.drawCalls;
}

// Renders the shadow map around the main camera's view from the sun: the box reaches a little
// behind the camera (the car and the road under it) and `2 half` m ahead of that, where shadows
// are seen; beyond it meshes are lit without them. The still map covers a wider box (`margin`
// more each way) so it serves while the camera travels that far.
void ShadowPass(const Light& light, int size, float half) {
    State& s = S();
    Camera* cam = Camera::main();
    if (cam == nullptr) return;
    EnsureShadowMap(size);
    const Vec3 dir = glm::normalize(light.transform().forward());
    const Mat4 view = LightView(dir);
    const Vec3 eye = cam->transform().position();
    const Vec3 aim = Vec3(view * Vec4(eye + cam->transform().forward() * (half * 0.7f), 1.0f));
    const float margin = half * 0.35f, wide = half + margin;
    const float texel = 2.0f * wide / float(size);
    // Whole texels, so what stands still does not shimmer from one map to the next.
    auto snapped = [&](Vec3 c) { return Vec3(std::round(c.x / texel) * texel, std::round(c.y / texel) * texel, c.z); };
    const Vec3 step = s.lastAimSet ? aim - s.lastAim : Vec3(0);
    s.lastAim = aim;
    s.lastAimSet = true;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);  // back faces into the map: less acne on lit faces
    glUseProgram(s.depth.id);
    StaticShadow* front = &s.still[size_t(s.stillFront)];
    auto off = [&](const StaticShadow& m) {
        return std::max(std::abs(aim.x - m.centre.x), std::abs(aim.y - m.centre.y));
    };
    // A caster of the still map gone or moved: it is drawn again from scratch.
    bool stale = false;
    if (front->valid) {
        size_t present = 0;
        for (MeshRenderer* r : MeshRenderer::All()) {
            auto it = front->casters.find(r);
            if (it == front->casters.end()) continue;
            ++present;
            if (CastsShadow(*r) && it->second != ModelOf(*r)) stale = true;
        }
        stale = stale || present != front->casters.size();
    }
    if (!front->valid || stale || off(*front) > margin || std::abs(front->half - wide) > 1e-3f || glm::dot(front->dir, dir) < 0.99999f) {
        // No map that covers the box: this frame draws one whole.
        DrawStill(*front, view, snapped(aim), wide, eye, -1);
        s.stillBand = -1;
    } else if (s.stillBand < 0 && off(*front) > margin * 0.4f) {
        // Start the next one where the camera will be in a few frames.
        StaticShadow& back = s.still[size_t(1 - s.stillFront)];
        const Vec3 ahead = aim + glm::clamp(step * 8.0f, Vec3(-margin * 0.5f), Vec3(margin * 0.5f));
        s.stillBand = 0;
        DrawStill(back, view, snapped(Vec3(ahead.x, ahead.y, aim.z)), wide, eye, s.stillBand++);
    } else if (s.stillBand >= 0) {
        StaticShadow& back = s.still[size_t(1 - s.stillFront)];
        DrawStill(back, view, back.centre, wide, eye, s.stillBand++);
        if (s.stillBand == 4) {
            s.stillBand = -1;
            s.stillFront = 1 - s.stillFront;
            front = &s.still[size_t(s.stillFront)];
        }
    }
    // This frame's map: the still one copied, then what moves drawn over it.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, front->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.shadowFbo);
    glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glViewport(0, 0, size, size);
    s.shadowMat = front->mat;
    const Mat4 box = LightBox(view, aim, half);
    s.shadowPlanes = FrustumPlanes(box);
    DrawCasters(front->mat, FrustumPlanes(front->mat), eye,
                [&](const MeshRenderer& r, const Mat4& model) { return !Moves(r, model, *front); }, nullptr);
    s.shadowsOn = true;
    ++s.stats.drawCalls;
}

// glUniform calls write to the program in use, so `p` must already be current.
void SetFogUniforms(Program& p, const Vec3& camPos) {
    const bool fog = RenderSettings::fog();
    glUniform1i(p.Loc(Uni::Fog), fog ? 1 : 0);
    const Color fc = RenderSettings::fogColor();
    glUniform3f(p.Loc(Uni::FogColor), fc.r, fc.g, fc.b);
    glUniform1f(p.Loc(Uni::FogDensity), RenderSettings::fogDensity());
    glUniform1i(p.Loc(Uni::FogExp), RenderSettings::fogExponential() ? 1 : 0);
    glUniform3f(p.Loc(Uni::CamPos), camPos.x, camPos.y, camPos.z);
}

// Expects the sprite program to be current with its view-projection and fog set, since only the
// blend-dependent uniform is written here. The buffer is given new contents on each call, so one
// buffer can serve many draws in a frame.
void DrawSprites(const std::vector<SpriteVertex>& verts, GLuint tex, BlendMode blend) {
    State& s = S();
    if (verts.empty()) return;
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(SpriteVertex)), verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    ApplyBlend(blend);
    glUniform1i(s.sprite.Loc(Uni::Additive), blend == BlendMode::Additive ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
    ++s.stats.drawCalls;
}

void PushQuad(std::vector<SpriteVertex>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& ca,
              const Vec4& cb, const Vec4& cc, const Vec4& cd, const Vec2& ua = {0, 0}, const Vec2& ub = {1, 0},
              const Vec2& uc = {1, 1}, const Vec2& ud = {0, 1}) {
    // Two triangles, a b c and a c d, so the corners have to be given in order round the quad.
    // Callers draw with culling off, so either winding shows.
    out.push_back({a, ua, ca});
    out.push_back({b, ub, cb});
    out.push_back({c, uc, cc});
    out.push_back({a, ua, ca});
    out.push_back({c, uc, cc});
    out.push_back({d, ud, cd});
}

// The picture's corners (NDC) clipped to where the far plane lies above the height `floorY`:
// far.y - floorY * far.w is linear across the picture, so the cut is a straight line. Returns the
// corner count (0, or 3 to 5; 4 for the whole picture).
int SkyPolygon(const Mat4& inv, float floorY, std::array<Vec2, 6>& out) {
    const Vec2 square[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    auto height = [&](const Vec2& p) {
        const Vec4 far = inv * Vec4(p, 1.0f, 1.0f);
        // The sign is that of far.y / far.w - floorY, without dividing. When w is negative,
        // multiplying by it would turn the comparison round, so the terms are swapped.
        return far.w > 0 ? far.y - floorY * far.w : floorY * far.w - far.y;
    };
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = square[i], b = square[(i + 1) % 4];
        const float ha = height(a), hb = height(b);
        if (ha >= 0) out[size_t(n++)] = a;
        // An edge that crosses the cut adds the crossing point. With ha = -0.5 and hb = 1.5 the
        // mix factor is -0.5 / (-0.5 - 1.5) = 0.25, a quarter of the way from a to b. The two
        // signs differ here, so the divisor is not zero.
        if ((ha >= 0) != (hb >= 0)) out[size_t(n++)] = glm::mix(a, b, ha / (ha - hb));
    }
    return n;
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
    using Item = DrawItem;
    const bool fogOn = RenderSettings::fog();
    const unsigned fogBits = fogOn ? (kFog | (RenderSettings::fogExponential() ? 0u : unsigned(kFogExp2))) : 0u;
    // Where the fog has all but swallowed a surface (under half a colour step of it shows): a
    // fogged mesh wholly beyond it would come out as plain fog colour, so it is not drawn. The
    // ground and the far background are drawn at any distance, as they close the picture.
    const float density = RenderSettings::fogDensity();
    const float fogDepth = !fogOn || density <= 0 ? 0.0f : (RenderSettings::fogExponential() ? 6.24f : 2.5f) / density;
    std::vector<Item>& opaque = s.opaque;
    std::vector<Item>& transparent = s.transparent;
    opaque.clear();
    transparent.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->mesh || r->mesh->indices().empty() || !OnLayer(*r, cam.cullingMask)) continue;
        const Drawn* drawn = DrawnOf(r);
        const Mat4 model = drawn ? drawn->delta * r->transform().localToWorldMatrix() : r->transform().localToWorldMatrix();
        Vec3 centre;
        float nearest = 0;
        const QualityPreset& preset = QualitySettings::Current();
        const float farDetail = preset.farDetail;
        const float drawDistance = r->drawDistance * (r->smallDetail ? preset.smallDetail : farDetail);
        if (!Visible(planes, *r->mesh, model, camPos, drawDistance, &centre, &nearest)) {
            ++s.stats.meshesCulled;
            continue;
        }
        const bool far = r->farMesh && !r->farMesh->indices().empty() && r->farMeshDistance > 0 && nearest > r->farMeshDistance * farDetail;
        const Mesh* mesh = far ? r->farMesh.get() : r->mesh.get();
        if (far) ++s.stats.farMeshes;
        // Cars close to the camera fade out rather than fill the picture, and so do the meshes
        // that ask for it.
        float alpha = 1.0f;
        if (drawn && drawn->fades && cam.fadeNear > 0) {
            const float d = glm::length(drawn->position - camPos);
            alpha = std::clamp((d - 0.45f * cam.fadeNear) / (0.55f * cam.fadeNear), 0.0f, 1.0f);
            if (alpha <= 0.02f) continue;
        }
        if (r->fadeNear > 0) {
            const float d = glm::length(centre - camPos);
            alpha = std::min(alpha, std::clamp((d - 0.5f * r->fadeNear) / (0.5f * r->fadeNear), 0.0f, 1.0f));
            if (alpha <= 0.02f) continue;
        }
        static const Material kPlain;
        Material effective;
        const Material* m = r->material ? r->material.get() : &kPlain;
        if (r->HasOverrides()) {
            effective = r->EffectiveMaterial();
            m = &effective;
        }
        if (fogDepth > 0 && m->fog && m->renderQueue < Material::kQueueGround && nearest > fogDepth) {
            ++s.stats.meshesCulled;
            continue;
        }
        Item it{r, mesh, m->color, m->emission, m->mainTexture.get(), m->cullMode, m->blend, m->renderQueue, 0u, m->specular,
                drawDistance, glm::length(centre - camPos), model};
        if (alpha < 1.0f) {
            it.color.a *= alpha;
            if (it.blend == BlendMode::Opaque) it.blend = BlendMode::Alpha;
        }
        it.features = (it.texture ? kTex : 0u) | (m->fog ? fogBits : 0u);
        if (m->lit) {
            // Shadowed only inside the shadow map's box: elsewhere the cheaper per-vertex light.
            const bool shadowed = s.shadowsOn && Visible(s.shadowPlanes, *mesh, model);
            const unsigned highlight = m->specular <= 0 ? 0u : QualitySettings::Current().pixelHighlights ? unsigned(kSpecular) : unsigned(kVertexSpecular);
            it.features |= kLit | (shadowed ? kShadows : 0u) | highlight;
            if (it.cull != CullMode::Back && !(it.features & kSpecular)) it.features |= kTwoSided;
        }
        (it.blend == BlendMode::Opaque ? opaque : transparent).push_back(it);
    }
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });
    // Opaque meshes by queue (the ground after what stands on it, the far background last), near
    // to far within one: hidden pixels fail the depth test before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.queue != b.queue ? a.queue < b.queue : a.dist < b.dist; });

    Light* light = Light::Main();
    const Vec3 ldir = light ? glm::normalize(light->transform().forward()) : Vec3(0, -1, 0);
    const Color lc = light ? light->color : Color::Black();
    const float li = light ? light->intensity : 0.0f;
    const Color amb = RenderSettings::ambientLight();
    const Color ambGround = RenderSettings::ambientGround();
    const Color fc = RenderSettings::fogColor();
    const int pass = ++s.pass;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowsOn ? s.shadowTex : s.whiteTex);
    // A variant takes this pass's light, fog and view the first time it draws in it.
    Program* current = nullptr;
    auto use = [&](unsigned features) -> Program* {
        Program* p = LitProgram(features);
        if (p == nullptr) return nullptr;
        if (p != current) {
            glUseProgram(p->id);
            current = p;
        }
        if (p->pass != pass) {
            p->pass = pass;
            glUniformMatrix4fv(p->Loc(Uni::ViewProj), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3f(p->Loc(Uni::LightDir), ldir.x, ldir.y, ldir.z);
            glUniform3f(p->Loc(Uni::LightColor), lc.r * li, lc.g * li, lc.b * li);
            glUniform3f(p->Loc(Uni::Ambient), amb.r, amb.g, amb.b);
            glUniform3f(p->Loc(Uni::AmbientGround), ambGround.r, ambGround.g, ambGround.b);
            glUniform3f(p->Loc(Uni::FogColor), fc.r, fc.g, fc.b);
            glUniform1f(p->Loc(Uni::FogDensity), RenderSettings::fogDensity());
            glUniform3f(p->Loc(Uni::CamPos), camPos.x, camPos.y, camPos.z);
            glUniform1i(p->Loc(Uni::Tex), 0);
            glUniform1i(p->Loc(Uni::ShadowMap), 1);
            glUniform1f(p->Loc(Uni::ShadowStrength), light ? light->shadowStrength : 0.0f);
            glUniformMatrix4fv(p->Loc(Uni::ShadowMat), 1, GL_FALSE, glm::value_ptr(s.shadowMat));
        }
        return p;
    };
    auto drawItem = [&](const Item& it) {
        Program* p = use(it.features);
        if (p == nullptr) return;
        const Mat4& model = it.model;
        glUniformMatrix4fv(p->Loc(Uni::Model), 1, GL_FALSE, glm::value_ptr(model));
        if (it.features & kLit) {
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix3fv(p->Loc(Uni::NormalMat), 1, GL_FALSE, glm::value_ptr(normalMat));
        }
        glUniform4f(p->Loc(Uni::Color), it.color.r, it.color.g, it.color.b, it.color.a);
        glUniform3f(p->Loc(Uni::Emission), it.emission.r, it.emission.g, it.emission.b);
        if (it.features & (kSpecular | kVertexSpecular)) glUniform1f(p->Loc(Uni::Specular), it.specular);
        if (it.features & kFog) {
            if (it.fadeEnd > 0) glUniform2f(p->Loc(Uni::Fade), it.fadeEnd, 5.0f / it.fadeEnd);
            else glUniform2f(p->Loc(Uni::Fade), 1e30f, 1.0f);
        }
        if (it.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureId(it.texture));
        }
        ApplyCull(it.cull);
        ApplyBlend(it.blend);
        BindMesh(*it.mesh);
        glDrawElements(GL_TRIANGLES, GLsizei(it.mesh->indices().size()), GL_UNSIGNED_INT, nullptr);
        ++s.stats.drawCalls;
        ++s.stats.meshesDrawn;
        s.stats.triangles += it.mesh->triangleCount();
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
        const RenderSettings::Sky& sky = RenderSettings::sky();
        Program& prog = sky.stars > 0 ? s.starSky : s.sky;
        glUseProgram(prog.id);
        const Mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(prog.Loc(Uni::InvViewProj), 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3f(prog.Loc(Uni::CamPos), camPos.x, camPos.y, camPos.z);
        glUniform3f(prog.Loc(Uni::Top), cam.skyTopColor.r, cam.skyTopColor.g, cam.skyTopColor.b);
        glUniform3f(prog.Loc(Uni::Horizon), cam.skyHorizonColor.r, cam.skyHorizonColor.g, cam.skyHorizonColor.b);
        const Color below = sky.belowHorizon.a > 0 ? sky.belowHorizon : cam.skyHorizonColor;
        glUniform3f(prog.Loc(Uni::Below), below.r, below.g, below.b);
        const Light* sun = Light::Main();
        const Vec3 toSun = sun ? -glm::normalize(sun->transform().forward()) : Vec3(0, 1, 0);
        glUniform3f(prog.Loc(Uni::SunDir), toSun.x, toSun.y, toSun.z);
        const float sa = sky.sunColor.a;
        glUniform3f(prog.Loc(Uni::SunColor), sky.sunColor.r * sa, sky.sunColor.g * sa, sky.sunColor.b * sa);
        glUniform1f(prog.Loc(Uni::SunCos), std::cos(sky.sunSize * 0.5f * 3.14159265f / 180.0f));
        glUniform1f(prog.Loc(Uni::SunGlow), sky.sunGlow);
        glUniform1f(prog.Loc(Uni::Stars), sky.stars);
        // Above the ground to the horizon, a little under the horizon is as low as the sky shows
        // (where the far ground's edge meets the far clip plane): the rest is never tested.
        const float floorY = sky.groundToHorizon ? camPos.y - 0.15f * cam.farClipPlane : -1e30f;
        std::array<Vec2, 6> corners;
        const int n = SkyPolygon(inv, floorY, corners);
        if (n >= 3) {
            glUniform2fv(prog.Loc(Uni::Corners), n, glm::value_ptr(corners[0]));
            glBindVertexArray(s.emptyVao);
            glDrawArrays(GL_TRIANGLE_FAN, 0, n);
        }
        ++s.stats.drawCalls;
        glDepthMask(GL_TRUE);
        current = nullptr;
    };

    for (const auto& it : opaque) drawItem(it);
    drawSky();
    glDepthMask(GL_FALSE);
    for (const auto& it : transparent) drawItem(it);

    // Particles and trails: camera-facing, blended, depth-tested without depth writes.
    glDisable(GL_CULL_FACE);
    glUseProgram(s.sprite.id);
    glUniformMatrix4fv(s.sprite.Loc(Uni::ViewProj), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(s.sprite.Loc(Uni::Tex), 0);
    SetFogUniforms(s.sprite, camPos);
    const Vec3 camRight = cam.transform().right(), camUp = cam.transform().up();
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->particles().empty() || !OnLayer(*ps, cam.cullingMask)) continue;
        auto& buf = s.spriteBuf;
        buf.clear();
        // Particles kept in a moving body's space (nitro flames at the exhausts) go with its drawn pose.
        const InterpolatedBody* body = ps->simulationSpace == ParticleSimulationSpace::Local ? InterpolatedBody::Above(*ps) : nullptr;
        const Mat4 delta = body ? body->DrawDelta() : Mat4(1.0f);
        const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
        for (const Particle& pt : ps->particles()) {
            const Vec3 c = body ? Vec3(delta * Vec4(ps->WorldPosition(pt), 1.0f)) : ps->WorldPosition(pt);
            const Vec4 col = pt.color.ToVec4();
            if (ps->stretch > 0) {
                // A streak along the particle's motion, turned to face the camera round its length.
                Vec3 v = local ? ps->transform().TransformDirection(pt.velocity) : pt.velocity;
                if (body) v = Vec3(delta * Vec4(v, 0.0f));
                const float speed = glm::length(v);
                if (speed < 1e-4f) continue;
                const Vec3 along = v * (0.5f * ps->stretch);
                Vec3 side = glm::cross(v / speed, c - camPos);
                const float len = glm::length(side);
                side = (len > 1e-6f ? side / len : camRight) * (pt.size * 0.5f);
                const Vec4 tail(col.r, col.g, col.b, 0.0f);
                PushQuad(buf, c - along - side, c - along + side, c + along + side, c + along - side, tail, tail, col, col);
                continue;
            }
            const Vec3 r = camRight * (pt.size * 0.5f), u = camUp * (pt.size * 0.5f);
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
    // The UI goes straight to the window at full size, so neither the resolution scale nor the
    // colour fringes touch it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ApplyBlend(BlendMode::Alpha);
    glUseProgram(s.sprite.id);
    // Maps pixels to clip space with the origin at the bottom left, the same origin glScissor
    // uses, so clip rectangles need no flipping.
    const Mat4 ortho = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    glUniformMatrix4fv(s.sprite.Loc(Uni::ViewProj), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(s.sprite.Loc(Uni::Fog), 0);
    glUniform1i(s.sprite.Loc(Uni::Additive), 0);
    glUniform1i(s.sprite.Loc(Uni::Tex), 0);
    std::vector<SpriteVertex>& buf = s.spriteBuf;
    buf.clear();
    buf.reserve(verts.size());
    for (const UiVertex& v : verts) buf.push_back({Vec3(v.position, 0.0f), v.uv, v.color.ToVec4()});
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    // The vertices of all batches are uploaded once; each batch then draws its own range of them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(buf.size() * sizeof(SpriteVertex)), buf.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& b : UiDrawList::batches()) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(int(std::floor(b.clip.x)), int(std::floor(b.clip.y)), int(std::ceil(b.clip.width)), int(std::ceil(b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // A batch without a texture gets the white pixel and shows its plain vertex colours.
        glBindTexture(GL_TEXTURE_2D, TextureId(b.texture.get()));
        glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
        ++s.stats.drawCalls;
    }
    s.stats.uiQuads = int(verts.size() / 6);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

// Needs a current GL context and does nothing when already set up. On failure `ready` stays false,
// so RenderFrame and ReadPixels refuse to work.
bool Renderer::Init(bool gles) {
    State& s = S();
    if (s.ready) return true;
    s.gles = gles;
    // epoxy reports 3.3 as 33. Only desktop GL is checked here.
    if (!gles && epoxy_gl_version() < 33) {
        Log::Error("Renderer: OpenGL 3.3 is required, the context offers " + std::to_string(epoxy_gl_version()));
        return false;
    }
    // One lit variant is built straight away to find out whether the lit shader works on this
    // driver; the others are built when a mesh first needs them.
    if (!LitProgram(kLit | kFog) || !Link(s.depth, kDepthVs, kDepthFs, gles) ||
        !Link(s.sprite, kSpriteVs, kSpriteFs, gles) || !Link(s.sky, kSkyVs, kSkyFs, gles) ||
        !Link(s.starSky, kSkyVs, kSkyFs, gles, "#define STARS\n") ||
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
            // Pixel centres are mapped to -1..1: column 0 gives 0.5 / 32 * 2 - 1 = -0.97 and
            // column 16 gives 0.03. The dot is thus centred and its alpha reaches 0 at the
            // texture's edge.
            const float dx = (float(x) + 0.5f) / kDot * 2 - 1, dy = (float(y) + 0.5f) / kDot * 2 - 1;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &dot[size_t(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Squaring softens the rim: halfway out `a` is 0.5 and the stored alpha is 63 rather
            // than 127.
            p[3] = uint8_t(a * a * 255.0f);
        }
    }
    s.dotTex = MakeTexture(kDot, kDot, dot.data(), true, false);
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    // The vertex array records the buffer and the attribute layout, so sprite drawing later only
    // binds it and refills the buffer.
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
    for (Program* p : {&s.depth, &s.sprite, &s.sky, &s.starSky, &s.post}) glDeleteProgram(p->id);
    for (LitVariant& v : s.lit)
        if (v.program.id) glDeleteProgram(v.program.id);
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
    for (StaticShadow& m : s.still) {
        if (m.fbo == 0) continue;
        glDeleteFramebuffers(1, &m.fbo);
        glDeleteTextures(1, &m.tex);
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
        ShadowPass(*light, q.shadowMapSize, q.shadowDistance > 0 ? q.shadowDistance : 40.0f);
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

    if (offscreen && aberration <= 0.0f) {
        // Only scaled: a copy (filtered, or with repeated pixels), no shader pass of our own.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, tw, th, 0, 0, width, height, GL_COLOR_BUFFER_BIT, q.nearestUpscale ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(s.post.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.sceneColor);
        glUniform1i(s.post.Loc(Uni::Scene), 0);
        glUniform1f(s.post.Loc(Uni::Intensity), aberration);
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
    // The window size is asked for in each frame, so a resize takes effect without installing the
    // hook again.
    s.hookId = Engine::AddHook(EnginePhase::Render, [] { RenderFrame(DeviceInfo::ScreenWidth(), DeviceInfo::ScreenHeight()); }, 1000);
}

void Renderer::RemoveFrameHook() {
    State& s = S();
    if (s.hookId < 0) return;
    Engine::RemoveHook(s.hookId);
    s.hookId = -1;
}

// Reads the window's framebuffer, so it should run after RenderFrame and before the buffers are
// swapped. Returns false and leaves `rgba` alone when there is no renderer or the size is not
// positive.
bool Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (!S().ready || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    // GL delivers the bottom row first while images start at the top, so the rows are turned over:
    // with a height of 3, row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y) std::copy_n(&raw[size_t(height - 1 - y) * row], row, &rgba[size_t(y) * row]);
    // Blending may have left other alpha values in the window, and a saved picture would look
    // partly see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::Screenshot(const std::string& path, int width, int height) {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(width, height, rgba)) {
        Log::Error("Renderer: no picture to save to \"" + path + "\" (no GL context)");
        return false;
    }
    // The last argument is the length of a row in bytes; the rows are packed without gaps. A
    // result of 0 means that the file was not written.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Error("Renderer: cannot write screenshot \"" + path + "\"");
        return false;
    }
    return true;
}

// Refers to the live counters, which RenderFrame resets when it starts; copy them to keep one
// frame's numbers.
const RenderStats& Renderer::stats() { return S().stats; }

}  // namespace nl
