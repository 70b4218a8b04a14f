// Opening and saving mesh files: writes a UV sphere of about 1M triangles
// (or the given count) in every format the program saves, then prints the
// median ms of opening each (the import helper's child process included for
// the library's formats) and of saving it again.
//
//   mesh_file_bench [TRIANGLES] [--runs N] [--keep FOLDER]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_meshes.h"
#include "mesh/object_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes its own copy, so sorting leaves the caller's timings in order. The list must hold at least
// one value; an even count gives the upper of the two middle ones, so 4 values return the third
// smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times each call of `step` separately and returns the median. The first step that reports failure
// ends the series with -1, which the table then shows in place of a time.
template <typename Step> double median_ms(int runs, Step step) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        if (!step()) return -1;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(ms);
}

// Fills the scene with the bare mesh, without the preparation that set_up_bench_scene does. The
// counts go in first because the allocation is given no other sizes, and the copies need the
// arrays it makes.
bool load_scene(Scene& scene, const BenchMesh& mesh) {
    scene.vertex_count = int32_t(mesh.vertices.size());
    scene.face_count = int32_t(mesh.faces.size());
    if (!allocate_scene_arrays(scene, false)) return false;
    std::copy(mesh.vertices.begin(), mesh.vertices.end(), scene.vertices.data());
    std::copy(mesh.faces.begin(), mesh.faces.end(), scene.faces.data());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    long triangles = 1000000;
    int runs = 3;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--keep") && i + 1 < argc)
            keep = argv[++i];
        else
            triangles = std::atol(argv[i]);
    }
    // Without --keep the files go to a folder of the benchmark's own under the system's temporary
    // one, which is removed whole at the end; a folder named by --keep stays.
    const std::filesystem::path folder =
        keep.empty() ? std::filesystem::temp_directory_path() / "lumenora-mesh-bench"
                     : std::filesystem::path(keep);
    std::filesystem::create_directories(folder);
    const ImportHelper helper{LUMENORA_IMPORT_HELPER, {}};

    Scene source;
    // The default 1000000 triangles make 500000 quads, which bench_grid splits into 500 rings of
    // 1000 slices.
    if (!load_scene(source, make_sphere(triangles))) return 1;
    std::printf("sphere of %d vertices and %d triangles, median of %d runs\n", source.vertex_count,
                source.face_count, runs);
    std::printf("%-6s %10s %10s %10s %10s\n", "format", "MB", "open ms", "save ms", "counts");
    for (const char* extension : {"obj", "ply", "stl", "glb", "3ds", "asc"}) {
        const std::string path = (folder / (std::string("sphere.") + extension)).string();
        std::string reason;
        // Saving comes first although its column is printed second: the opening runs read the file
        // that the last save left at this path.
        const double save_ms =
            median_ms(runs, [&] { return save_object_as(source, path, reason); });
        // Declared outside the timed step so that the counts of the last opening are still there
        // for the row.
        Scene opened;
        const double open_ms = median_ms(runs, [&] {
            return load_object_file(opened, path, helper, reason) == LoadResult::kLoaded;
        });
        // Decimal megabytes, 1e6 bytes each.
        const double mb = double(std::filesystem::file_size(path)) / 1e6;
        std::printf("%-6s %10.1f %10.0f %10.0f %5d/%d %s\n", extension, mb, open_ms, save_ms,
                    opened.vertex_count, opened.face_count, reason.c_str());
    }
    if (keep.empty()) std::filesystem::remove_all(folder);
    return 0;
}
