/*
 * Decodes PNG or JPEG bytes into an RGBA copy owned by the image, and reads single pixels back out
 * of it.
 */
#include "content/CpuImage.h"

#include <stb_image.h>

namespace nl {

std::shared_ptr<CpuImage> CpuImage::Decode(std::string_view bytes, std::string& error) {
    // stb_image reads further formats too, so the signature is tested first to hold the input to
    // these two.
    bool png = bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
    bool jpeg = bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3);
    if (!png && !jpeg) {
        error = "not a PNG or JPEG image";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver four bytes per pixel whatever the file holds, which the
    // size of the copy below relies on.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                          &channels, 4);
    if (!data) {
        error = std::string("cannot decode image: ") + stbi_failure_reason();
        return nullptr;
    }
    std::vector<uint8_t> rgba(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return std::make_shared<CpuImage>(w, h, std::move(rgba));
}

CpuImage::CpuImage(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {}

uint32_t CpuImage::PixelAt(int x, int y) const {
    // Outside the picture the result is 0, which is also what a fully transparent black pixel
    // gives.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace nl
