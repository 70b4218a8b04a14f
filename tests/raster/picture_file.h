#pragma once
// Expected pictures of the whole-frame tests, kept as PNG files beside the
// tests. Set LUMENORA_REWRITE_PICTURES=1 to write the current pictures in
// their place when a change to them is meant.

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace raster_test {

// The frame's 0x00RRGGBB pixels (top byte dropped) as an RGB PNG file.
inline bool write_picture(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                          int height) {
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint32_t p : pixels) {
        rgb.push_back(uint8_t(p >> 16));
        rgb.push_back(uint8_t(p >> 8));
        rgb.push_back(uint8_t(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The picture as 0x00RRGGBB pixels; empty when the file cannot be read.
inline std::vector<uint32_t> read_picture(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return pixels;
}

inline bool rewrite_pictures() {
    const char* flag = std::getenv("LUMENORA_REWRITE_PICTURES");
    return flag && std::string(flag) == "1";
}

} // namespace raster_test
