#pragma once
// Whole-file reading and writing.

#include <cstdint>
#include <string>
#include <vector>

// Reads the whole file into `data`. Returns false if it cannot be opened,
// sized or read; `data` is then unchanged.
bool read_whole_file(const std::string& path, std::vector<uint8_t>& data);

// Creates or overwrites the file with `size` bytes. Returns false on failure.
bool write_whole_file(const std::string& path, const void* bytes, size_t size);
