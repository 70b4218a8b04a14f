#pragma once
// A headless platform that records what the program asked of it, and a
// temporary folder that removes itself.

#include <filesystem>
#include <string>
#include <vector>

#include "app/headless_platform.h"
#include "io/file_io.h"

class RecordingPlatform : public HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    void message_box(const char* text, bool error_icon) override {
        messages.emplace_back(text);
        error_icons.push_back(error_icon);
    }
    void pause() override { ++pauses; }
    // The client pixel at (x, y) of the window picture.
    uint32_t pixel(int x, int y) {
        int w = 0, h = 0;
        const uint32_t* p = window_pixels(w, h);
        return p[size_t(y) * size_t(w) + size_t(x)];
    }

    std::vector<std::string> messages;
    std::vector<bool> error_icons;
    int pauses = 0;
};

// The smallest object file: one triangle in ASC text.
inline constexpr const char* kTriangleAsc = "Tri-mesh, Vertices: 3 Faces: 1\r\n"
                                            "Vertex list:\r\n"
                                            "Vertex 0: X: 0.0 Y: 0.0 Z: 0.0\r\n"
                                            "Vertex 1: X: 1.0 Y: 0.0 Z: 0.0\r\n"
                                            "Vertex 2: X: 0.0 Y: 1.0 Z: 0.0\r\n"
                                            "Face list:\r\n"
                                            "Face 0: A:0 B:1 C:2\r\n";

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumenora-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder and returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        write_whole_file(file.string(), content.data(), content.size());
        return file.string();
    }

  private:
    std::filesystem::path path_;
};
