#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>

#include <stb_image.h>

#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"
#include "platform/render/GpuGarbage.h"

namespace nl {

Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(size_t(width_) * size_t(height_) * 4, 255) {}

Texture::~Texture() {
    if (gpu_.generation == GpuGarbage::generation()) GpuGarbage::QueueTexture(gpu_.id);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    std::string bytes, error;
    if (!ContentFiles::Read(path, bytes, error)) {
        Log::Error("Texture: cannot read image \"" + path + "\": " + error);
        return nullptr;
    }
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    if (data == nullptr) {
        Log::Error("Texture: cannot read image \"" + path + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h);
    t->SetPixels(0, 0, w, h, data);
    t->name = path;
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(const Color& color) {
    auto t = std::make_shared<Texture>(1, 1);
    t->SetPixel(0, 0, color);
    return t;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    const float v[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(std::clamp(v[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    ++revision_;
}

void Texture::SetPixels(int x, int y, int w, int h, const uint8_t* rgba) {
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            std::memcpy(&pixels_[(size_t(ty) * size_t(width_) + size_t(tx)) * 4], rgba + (size_t(row) * size_t(w) + size_t(col)) * 4, 4);
        }
    }
    ++revision_;
}

}  // namespace nl
