#pragma once
// Whole-file reading and writing.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

enum class FileRead {
    kRead,
    kCannotRead, // missing, not a regular file, or a read error
    kTooLarge,   // larger than the caller's limit
    kNoMemory,   // the bytes could not be had
};

// Reads the whole file into `data` after checking its size against
// `max_bytes`; the buffer is allocated once, for the size found. On anything
// but kRead `data` is unchanged.
FileRead read_file(const std::string& path, std::vector<uint8_t>& data,
                   uint64_t max_bytes = std::numeric_limits<uint64_t>::max());

// Reads at most the first `count` bytes (fewer when the file is shorter); the
// rest of the file is never read or held.
FileRead read_file_start(const std::string& path, size_t count, std::vector<uint8_t>& data);

// read_file with no limit: true on kRead.
bool read_whole_file(const std::string& path, std::vector<uint8_t>& data);

// Replaces the file with `size` bytes, or leaves it as it was: the bytes go to
// a new file in the same folder, which is flushed to the disk, closed and only
// then renamed over `path`. On any failure the new file is removed and false
// returned; a file of that name stays byte for byte what it was.
bool write_whole_file(const std::string& path, const void* bytes, size_t size);
