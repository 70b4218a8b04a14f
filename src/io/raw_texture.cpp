/*
 * Fills the scene's texture from raw bytes; the file variant only adds the bounded read and the
 * choice of message, then uses the same conversion.
 */
#include "io/raw_texture.h"

#include "io/file_io.h"

bool load_raw_texture(Scene& scene, const std::vector<uint8_t>& bytes) {
    // Both tests come before the first write: the loop reads exactly kRawTextureBytes bytes and
    // needs the scene's maps in place.
    if (bytes.size() < kRawTextureBytes || !scene_has_maps(scene)) {
        scene_message(scene, kNotARawMessage, false);
        return false;
    }
    const uint8_t* p = bytes.data();
    for (size_t i = 0; i < size_t(kMapEntries); ++i, p += 3)
        scene.texture_image[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    ++scene.texture_version;
    return true;
}

bool load_raw_texture_file(Scene& scene, const std::string& path) {
    std::vector<uint8_t> bytes;
    const FileRead read = read_file_start(path, kRawTextureBytes, bytes);
    if (read != FileRead::kRead) {
        scene_message(scene, read == FileRead::kNoMemory ? kMemoryFailMessage : kNotARawMessage,
                      read == FileRead::kNoMemory);
        return false;
    }
    return load_raw_texture(scene, bytes);
}
