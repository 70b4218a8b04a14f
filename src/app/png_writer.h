#pragma once
// Pictures saved as PNG files.

#include <cstdint>
#include <string>

// Writes a width x height picture of 0x00RRGGBB pixels, rows top-down, as an
// 8-bit RGB PNG file, replacing any file of that name once the new one is
// written whole (write_whole_file). Returns false, the old file kept, if the
// picture cannot be encoded or the file cannot be written.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height);
