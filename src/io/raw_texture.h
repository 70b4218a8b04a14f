#pragma once
// Loading a RAW texture: 512 x 512 texels of three bytes, no header.

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene.h"

inline constexpr const char* kNotARawMessage = "Not an RAW 512X512 file or read error.";
inline constexpr size_t kRawTextureBytes = size_t(kMapEntries) * 3; // 786,432

// Converts the first 786,432 bytes into texture_image: file bytes 3i, 3i + 1,
// 3i + 2 become bytes 0, 1, 2 (blue, green, red) of texel i, byte 3 is 0.
// Later bytes are ignored. Bytes shorter than that show kNotARawMessage
// (no icon) through the scene's host and leave the texture as it was; the
// function then returns false. The bump map is not rebuilt.
bool load_raw_texture(Scene& scene, const std::vector<uint8_t>& bytes);

// The X key after the chooser gave `path`: reads the file's first 786,432
// bytes (never more) and loads them as above. A file that cannot be read
// shows the same message; bytes that cannot be had show "Memory fail.".
bool load_raw_texture_file(Scene& scene, const std::string& path);
