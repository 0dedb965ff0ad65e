#pragma once
// A texture: pixels kept on the CPU (rows bottom-up, as GL reads them) and uploaded to the GPU when
// first drawn or after a change. RGBA8, or one alpha byte a pixel for masks (glyph pages), drawn
// as white with that alpha. A texture read from a file lets its CPU copy go once the GPU has it
// and reads the file again when a new GL context needs it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace nl {

class Texture {
public:
    enum class Format { Rgba8, Alpha8 };
    /// RGBA8 starts opaque white, Alpha8 fully transparent.
    Texture(int width, int height, Format format = Format::Rgba8);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG/JPEG file (stb_image); nullptr and an error log line when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// A 1×1 texture of one colour.
    static std::shared_ptr<Texture> Solid(const Color& color);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    /// Bytes a pixel: 4, or 1 for Alpha8.
    int channels() const { return format_ == Format::Alpha8 ? 1 : 4; }
    /// The pixels, `width*height*channels`, first row at the bottom. Empty while a texture read
    /// from a file has handed its copy to the GPU (EnsurePixels reads it again).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Writes one pixel (x right, y up from the bottom row); Alpha8 keeps the colour's alpha.
    void SetPixel(int x, int y, const Color& c);
    /// Replaces a rectangle of pixels with RGBA bytes (`w*h*4`, bottom row first); Alpha8 keeps
    /// their alpha.
    void SetPixels(int x, int y, int w, int h, const uint8_t* rgba);
    /// Replaces a rectangle of an Alpha8 texture with alpha bytes (`w*h`, bottom row first).
    void SetAlpha(int x, int y, int w, int h, const uint8_t* alpha);

    /// Drops the CPU copy when the file it came from can give it again (the renderer, once the
    /// GPU holds it); false and nothing dropped otherwise.
    bool ReleasePixels() const;
    /// Reads the file again after ReleasePixels; false (and an error line) if it cannot.
    bool EnsurePixels() const;
    /// Linear filtering (true, default) or nearest.
    bool filterLinear = true;
    /// Repeat (true) or clamp to edge (false, default) outside 0..1.
    bool wrapRepeat = false;
    std::string name;

    /// GPU handle owned by the renderer.
    struct Gpu {
        unsigned id = 0;
        uint64_t revision = 0;
        unsigned generation = 0;
    };
    Gpu& gpu() const { return gpu_; }
    uint64_t revision() const { return revision_; }

private:
    static bool Decode(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h);
    int width_ = 0, height_ = 0;
    Format format_ = Format::Rgba8;
    // Mutable: letting go of the CPU copy and reading it back do not change the picture.
    mutable std::vector<uint8_t> pixels_;
    std::string source_;  ///< the file the pixels are read from ("" once changed in memory)
    uint64_t revision_ = 1;
    mutable Gpu gpu_;
};

}  // namespace nl
