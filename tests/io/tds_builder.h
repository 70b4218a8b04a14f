#pragma once
// Builds 3DS files chunk by chunk for the reader and writer tests.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/scene.h"

using Bytes = std::vector<uint8_t>;

inline void put_u16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void put_u32(Bytes& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}
inline uint16_t get_u16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
inline uint32_t get_u32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// A chunk: id, a length covering its header, content and children.
inline Bytes chunk(uint16_t id, const Bytes& content, std::initializer_list<Bytes> children = {}) {
    Bytes out;
    size_t length = 6 + content.size();
    for (const Bytes& c : children) length += c.size();
    put_u16(out, id);
    put_u32(out, uint32_t(length));
    out.insert(out.end(), content.begin(), content.end());
    for (const Bytes& c : children) out.insert(out.end(), c.begin(), c.end());
    return out;
}

inline Bytes vertex_list(const std::vector<Vec3>& vertices) {
    Bytes content;
    put_u16(content, uint32_t(vertices.size()));
    for (const Vec3& v : vertices) {
        for (float f : {v.x, v.y, v.z}) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put_u32(content, bits);
        }
    }
    return chunk(0x4110, content);
}

inline Bytes face_list(const std::vector<Face>& faces, std::initializer_list<Bytes> children = {}) {
    Bytes content;
    put_u16(content, uint32_t(faces.size()));
    for (const Face& f : faces) {
        put_u16(content, f.a);
        put_u16(content, f.b);
        put_u16(content, f.c);
        put_u16(content, 7); // flags
    }
    return chunk(0x4120, content, children);
}

inline Bytes name(const std::string& text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

inline Bytes mesh_object(const std::string& object_name, const std::vector<Vec3>& vertices,
                         const std::vector<Face>& faces) {
    return chunk(0x4000, name(object_name),
                 {chunk(0x4100, {}, {vertex_list(vertices), face_list(faces)})});
}

inline Bytes file_of(std::initializer_list<Bytes> editor_children,
                     std::initializer_list<Bytes> after_editor = {}) {
    Bytes editor = chunk(0x3D3D, {}, editor_children);
    Bytes children = editor;
    for (const Bytes& c : after_editor) children.insert(children.end(), c.begin(), c.end());
    return chunk(0x4D4D, children);
}

inline std::vector<Vec3> numbered_vertices(size_t n, float offset = 0) {
    std::vector<Vec3> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = {float(i) + offset, 2.0f * float(i), -float(i)};
    return v;
}
