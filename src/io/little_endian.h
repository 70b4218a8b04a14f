#pragma once
// Little-endian numbers in byte buffers, for the binary formats the program
// writes and the replies of the import helper.

#include <cstdint>
#include <cstring>
#include <vector>

// Reads the u32 at `p` (4 readable bytes).
inline uint32_t load_u32_le(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads the f32 at `p` (4 readable bytes) from its little-endian bits.
inline float load_f32_le(const uint8_t* p) {
    const uint32_t bits = load_u32_le(p);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

inline void append_u16_le(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

inline void append_u32_le(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

inline void append_f32_le(std::vector<uint8_t>& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    append_u32_le(out, bits);
}
