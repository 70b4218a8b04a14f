#include "io/file_io.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

bool read_whole_file(const std::string& path, std::vector<uint8_t>& data) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    long size = std::ftell(f.get());
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return false;
    data.swap(bytes);
    return true;
}

bool write_whole_file(const std::string& path, const void* bytes, size_t size) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    if (size > 0 && std::fwrite(bytes, 1, size, f.get()) != size) return false;
    return std::fflush(f.get()) == 0;
}
