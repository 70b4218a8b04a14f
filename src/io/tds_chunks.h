#pragma once
// Chunk ids and record sizes of the 3DS format that the reader and writer use.

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t kMainChunk = 0x4D4D;       // the whole file
inline constexpr uint16_t kEditorChunk = 0x3D3D;     // 3D editor
inline constexpr uint16_t kObjectChunk = 0x4000;     // named object: name, then sub-chunks
inline constexpr uint16_t kMeshChunk = 0x4100;       // triangle mesh
inline constexpr uint16_t kVertexListChunk = 0x4110; // u16 count, then f32 x, y, z records
inline constexpr uint16_t kFaceListChunk = 0x4120;   // u16 count, then u16 A, B, C, flags

inline constexpr size_t kChunkHeaderSize = 6; // u16 id, u32 length including the header
inline constexpr size_t kVertexRecordSize = 12;
inline constexpr size_t kFaceRecordSize = 8;
inline constexpr uint32_t kMaxListCount = 65535; // counts and indices are u16
