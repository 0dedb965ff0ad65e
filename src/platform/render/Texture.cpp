/*
 * Keeps an image's pixels in memory and lets them be dropped and read again from the image file. A
 * loaded texture remembers its path in source_, which is what permits the release; editing through
 * SetPixel or SetPixels clears the path, since the file no longer matches. Writes clip to the
 * texture's bounds and raise revision_, while releasing and reloading leave it unchanged.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>

#include <stb_image.h>

#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"
#include "platform/render/GpuGarbage.h"

namespace nl {

// Sizes below 1 become 1. The byte count uses the clamped members, so these must be declared
// before pixels_. Alpha8 starts fully transparent, the other format opaque white.
Texture::Texture(int width, int height, Format format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      pixels_(size_t(width_) * size_t(height_) * size_t(format == Format::Alpha8 ? 1 : 4), format == Format::Alpha8 ? 0 : 255) {}

Texture::~Texture() {
    // An id is queued only if it belongs to the current generation; after a change the number no
    // longer refers to this texture's object.
    if (gpu_.generation == GpuGarbage::generation()) GpuGarbage::QueueTexture(gpu_.id);
}

bool Texture::Decode(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h) {
    int n = 0;
    std::string bytes, error;
    if (!ContentFiles::Read(path, bytes, error)) {
        Log::Error("Texture: cannot read image \"" + path + "\": " + error);
        return false;
    }
    // The flip setting is stb_image's own global state, so it is set before each decode. Row 0 is
    // then the bottom row.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 forces RGBA output whatever the file holds; n only reports the file's own
    // channel count.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    if (data == nullptr) {
        Log::Error("Texture: cannot read image \"" + path + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return false;
    }
    rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!Decode(path, rgba, w, h)) return nullptr;
    auto t = std::make_shared<Texture>(w, h);
    t->pixels_ = std::move(rgba);
    t->name = path;
    t->source_ = path;
    return t;
}

std::shared_ptr<Texture> Texture::Solid(const Color& color) {
    auto t = std::make_shared<Texture>(1, 1);
    t->SetPixel(0, 0, color);
    return t;
}

bool Texture::ReleasePixels() const {
    if (source_.empty()) return false;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(pixels_);
    return true;
}

bool Texture::EnsurePixels() const {
    if (!pixels_.empty()) return true;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (source_.empty() || !Decode(source_, rgba, w, h)) return false;
    // The dimensions stay fixed for the texture's lifetime, so a file of another size is replaced
    // by white pixels of the old size, keeping index arithmetic valid.
    if (w != width_ || h != height_) {
        Log::Error("Texture: \"" + source_ + "\" changed size on disk; drawn blank");
        rgba.assign(size_t(width_) * size_t(height_) * 4, 255);
    }
    pixels_ = std::move(rgba);
    return true;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Has to run before source_ is cleared, because reloading released pixels needs the path.
    EnsurePixels();
    source_.clear();  // changed in memory: the file no longer gives these pixels
    const float v[4] = {c.r, c.g, c.b, c.a};
    const size_t at = size_t(y) * size_t(width_) + size_t(x);
    if (format_ == Format::Alpha8) {
        // Adding 0.5 rounds to the nearest byte: 0.5 gives 128.
        pixels_[at] = uint8_t(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    } else {
        for (int i = 0; i < 4; ++i) pixels_[at * 4 + size_t(i)] = uint8_t(std::clamp(v[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    ++revision_;
}

void Texture::SetPixels(int x, int y, int w, int h, const uint8_t* rgba) {
    EnsurePixels();
    source_.clear();
    const size_t ch = size_t(channels());
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            // The source index uses the full, unclipped w, so a block hanging over an edge still
            // lines up.
            const uint8_t* src = rgba + (size_t(row) * size_t(w) + size_t(col)) * 4;
            uint8_t* dst = &pixels_[(size_t(ty) * size_t(width_) + size_t(tx)) * ch];
            if (ch == 1) *dst = src[3];
            else std::memcpy(dst, src, 4);
        }
    }
    ++revision_;
}

void Texture::SetAlpha(int x, int y, int w, int h, const uint8_t* alpha) {
    if (format_ != Format::Alpha8) {
        Log::Error("Texture: alpha bytes given to an RGBA texture \"" + name + "\"; ignored");
        return;
    }
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        // Clips the row once and copies it whole. With x = -2 and w = 5 on a wide enough texture,
        // columns 0 to 2 are written, starting from the row's third source byte.
        const int x0 = std::max(0, x), x1 = std::min(width_, x + w);
        if (x1 <= x0) continue;
        std::memcpy(&pixels_[size_t(ty) * size_t(width_) + size_t(x0)], alpha + size_t(row) * size_t(w) + size_t(x0 - x), size_t(x1 - x0));
    }
    ++revision_;
}

}  // namespace nl
