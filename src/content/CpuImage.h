#pragma once
// A decoded picture kept in memory as RGBA8 pixels (rows top-down, as the file stores them).
// Web texture requests decode into it; the renderer can upload it when there is one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

class CpuImage {
public:
    /// Decodes PNG or JPEG bytes (stb_image). Null with `error` set for anything else.
    static std::shared_ptr<CpuImage> Decode(std::string_view bytes, std::string& error);

    CpuImage(int width, int height, std::vector<uint8_t> rgba);

    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA bytes, width*height*4, first row at the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// One pixel as 0xRRGGBBAA (x right, y down from the top row).
    uint32_t PixelAt(int x, int y) const;
    /// Where the image came from (URL or file), for log lines.
    std::string name;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace nl
