#pragma once
// A material: base colour, optional texture, lighting, culling and blending, plus named
// float/colour properties ("_Color", "_cullmode", ...) that renderers may override one by one.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace nl {

/// Which faces are culled, the values of the "_cullmode" property.
enum class CullMode { Off = 0, Front = 1, Back = 2 };
/// How a surface is composited.
enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };

class Material {
public:
    Material() = default;
    /// A lit material of one colour.
    explicit Material(const Color& c) : color(c) {}

    /// Base colour ("_Color"), multiplied with texture and vertex colours.
    Color color = Color::White();
    /// Texture ("_MainTex"); nullptr draws the colour alone.
    std::shared_ptr<Texture> mainTexture;
    /// Lit by the directional light and ambient (false: unlit colour).
    bool lit = true;
    /// Faces culled ("_cullmode": 0 off, 1 front, 2 back).
    CullMode cullMode = CullMode::Back;
    BlendMode blend = BlendMode::Opaque;
    /// Emission added after lighting (not fogged away entirely: fog still applies).
    Color emission = Color::Clear();
    /// Fogged with distance (false for the sky's clouds and far horizon, which carry their own haze).
    bool fog = true;
    /// Strength of a sun highlight (car paint, glass, water); 0 is matt.
    float specular = 0;
    /// Casts shadows on the high preset.
    bool castShadows = true;
    /// Opaque meshes are drawn by queue, lowest first, and near to far within a queue: things
    /// that cover much of the picture behind others (the ground, the far background) go in a
    /// later one, so fewer of their pixels are shaded and then hidden.
    int renderQueue = kQueueGeometry;
    static constexpr int kQueueGeometry = 2000, kQueueGround = 2100, kQueueBackground = 2200;
    std::string name;

    /// Sets a float property; "_cullmode" also sets `cullMode`.
    void SetFloat(const std::string& property, float value);
    /// A float property (std::nullopt when unset; "_cullmode" reads `cullMode`).
    std::optional<float> GetFloat(const std::string& property) const;
    /// Sets a colour property; "_Color" also sets `color`, "_EmissionColor" `emission`.
    void SetColor(const std::string& property, const Color& value);
    /// A colour property ("_Color" reads `color`).
    std::optional<Color> GetColor(const std::string& property) const;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace nl
