#pragma once
// An RGBA8 texture: pixels kept on the CPU (rows bottom-up, as GL reads them) and uploaded to the
// GPU when first drawn or after a change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace nl {

class Texture {
public:
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG/JPEG file (stb_image); nullptr and an error log line when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// A 1×1 texture of one colour.
    static std::shared_ptr<Texture> Solid(const Color& color);

    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA bytes, `width*height*4`, first row at the bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Writes one pixel (x right, y up from the bottom row).
    void SetPixel(int x, int y, const Color& c);
    /// Replaces a rectangle of pixels with RGBA bytes (`w*h*4`, bottom row first).
    void SetPixels(int x, int y, int w, int h, const uint8_t* rgba);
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
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 1;
    mutable Gpu gpu_;
};

}  // namespace nl
