// The frame benchmark: renders generated spheres and tori of about 1k, 10k,
// 100k and 1M triangles into a 1520 x 980 view and prints the median ms per
// frame by mode and worker count, then runs the micro-benchmarks.
//
//   frame_bench [--modes 2,1,...] [--frames N] [--no-table] [benchmark flags]
//               (every mode unless --modes names some)
//   frame_bench --bench MESH.obj [--mode gouraud|flat|textured|phong|N] [--size 1520x980]
//               [--frames N] [--threads N] [--png FILE] [--all-modes] [--peer-log FILE]
//
// The second form renders one OBJ mesh and prints one key=value line with
// median_ms=, for running beside other renderers on the same meshes; threads 0
// means one worker per hardware thread; --png saves the last frame.
// --all-modes adds a line for every other mode whose nearest peer mode is the
// named one (flat, gouraud, textured, phong); --peer-log adds to each line the
// peer's median (peer_ms=, from the last line starting "peer " in FILE, as the
// peer's run_bench.sh writes it) and the ratio peer / ours (ratio=).
// bench/peer_table.sh runs it so through run_bench.sh and prints the table.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/png_writer.h"
#include "bench_meshes.h"
#include "pipeline/raster_stage.h"
#include "pipeline/render_frame.h"
#include "raster/gouraud_triangle.h"

namespace {

int hardware_threads() {
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// Untimed frames before the timed ones: at least three and at least a
// quarter of a second of them, as long as the peer's ten warm-up frames take,
// so that the first frames' slower clock and cold caches are not timed.
constexpr int kWarmUpFrames = 3;
constexpr double kWarmUpMs = 250.0;

// Median ms of `frames` frames after the warm-up; the object turns one step
// about the vertical axis a frame.
double median_frame_ms(Scene& scene, const Panel& panel, int frames) {
    const auto warm_up_start = std::chrono::steady_clock::now();
    int i = 0;
    for (;; ++i) {
        const double elapsed = std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - warm_up_start)
                                   .count();
        if (i >= kWarmUpFrames && elapsed >= kWarmUpMs) break;
        scene.angle_y = i & 255;
        render_frame(scene, panel);
    }
    std::vector<double> ms;
    for (int k = 0; k < frames; ++k, ++i) {
        scene.angle_y = i & 255;
        const auto start = std::chrono::steady_clock::now();
        render_frame(scene, panel);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The share of the view the mode drew: pixels whose depth moved off the
// mode's far value or, for the modes that write no depth (lines and nodes),
// whose colour moved off the cleared black.
double covered_share(const Scene& scene, int mode) {
    const size_t pixels = size_t(scene.render_width) * size_t(scene.render_height);
    const int32_t far = int32_t(far_depth_bits(mode));
    // mode 19 keeps four depths a pixel, mode 20 its layer counts
    const size_t stride = size_t(depth_words(mode));
    size_t covered = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const bool depth_moved =
            mode == 20 ? scene.layer_counts[i] != 0 : scene.depth_buffer[stride * i] != far;
        covered += depth_moved || (scene.frame_buffer[i] & 0x00FFFFFFu) != 0;
    }
    return 100.0 * double(covered) / double(pixels);
}

Panel panel_for_mode(int mode) {
    Panel panel;
    panel.button(kDrawModel).state = uint8_t(mode);
    return panel;
}

const char* arg_value(int argc, char** argv, const char* name, const char* fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    }
    return fallback;
}

bool has_flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return true;
    }
    return false;
}

// The peer's nearest mode to each of ours: what is lit per face, per vertex,
// by a texture or per pixel.
constexpr const char* kPeerModes[21] = {
    "gouraud",  "flat",     "gouraud", "textured", "textured", "textured", "textured",
    "textured", "textured", "gouraud", "flat",     "textured", "textured", "flat",
    "flat",     "phong",    "phong",   "phong",    "phong",    "phong",    "phong"};

int mode_of_name(const std::string& name) {
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') return std::atoi(name.c_str()) % 21;
    if (name == "flat") return 1;
    if (name == "textured") return 5;
    if (name == "phong") return 15;
    return 2; // gouraud
}

// The median_ms of the last line starting "peer " in the file, or 0.
double last_peer_ms(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (!file) return 0.0;
    char line[1024];
    double ms = 0.0;
    while (std::fgets(line, sizeof line, file)) {
        const char* field = std::strstr(line, " median_ms=");
        if (std::strncmp(line, "peer ", 5) == 0 && field) ms = std::atof(field + 11);
    }
    std::fclose(file);
    return ms;
}

// Renders the mode and prints its line.
void print_mode_line(Scene& scene, const std::string& mode_name, int mode, int frames,
                     double peer_ms) {
    const double ms = median_frame_ms(scene, panel_for_mode(mode), frames);
    std::printf("mode=%s lumenora_mode=%d size=%dx%d tris=%d threads=%d frames=%d median_ms=%.3f "
                "fps=%.1f covered=%.1f%%",
                mode_name.c_str(), mode, scene.render_width, scene.render_height, scene.face_count,
                scene.raster_threads, frames, ms, 1000.0 / ms, covered_share(scene, mode));
    if (peer_ms > 0.0) std::printf(" peer_ms=%.3f ratio=%.2f", peer_ms, peer_ms / ms);
    std::printf("\n");
    std::fflush(stdout);
}

int run_one_mesh(int argc, char** argv) {
    const char* path = arg_value(argc, argv, "--bench", "");
    const std::string mode_name = arg_value(argc, argv, "--mode", "gouraud");
    const int frames = std::max(1, std::atoi(arg_value(argc, argv, "--frames", "300")));
    int threads = std::atoi(arg_value(argc, argv, "--threads", "0"));
    if (threads <= 0) threads = hardware_threads();
    BenchMesh mesh;
    if (!read_obj(path, mesh)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    Scene scene;
    if (!set_up_bench_scene(scene, mesh)) return 1;
    scene.raster_threads = threads;
    const char* peer_log = arg_value(argc, argv, "--peer-log", nullptr);
    const double peer_ms = peer_log ? last_peer_ms(peer_log) : 0.0;
    const int mode = mode_of_name(mode_name);
    print_mode_line(scene, mode_name, mode, frames, peer_ms);
    const char* png = arg_value(argc, argv, "--png", nullptr);
    if (png &&
        !write_png(png, scene.frame_buffer.data(), scene.render_width, scene.render_height)) {
        std::fprintf(stderr, "cannot write %s\n", png);
        return 1;
    }
    if (!has_flag(argc, argv, "--all-modes")) return 0;
    for (int other = 0; other < 21; ++other) {
        if (other != mode && mode_name == kPeerModes[other])
            print_mode_line(scene, mode_name, other, frames, peer_ms);
    }
    return 0;
}

constexpr const char* kAllModes = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";

std::vector<int> parse_modes(const char* list) {
    std::vector<int> modes;
    for (const char* p = list; *p;) {
        modes.push_back(std::atoi(p));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
    }
    return modes;
}

void print_frame_table(int argc, char** argv) {
    const std::vector<int> modes = parse_modes(arg_value(argc, argv, "--modes", kAllModes));
    const int frames = std::max(1, std::atoi(arg_value(argc, argv, "--frames", "30")));
    std::vector<int> workers = {1, 2, 4, hardware_threads()};
    workers.erase(std::unique(workers.begin(), workers.end()), workers.end());
    std::printf("median ms per frame, 1520x980 view, %d frames\n", frames);
    std::printf("| mesh | triangles | mode |");
    for (int w : workers) std::printf(" %d workers |", w);
    std::printf("\n|---|---:|---:|");
    for (size_t i = 0; i < workers.size(); ++i) std::printf("---:|");
    std::printf("\n");
    double summary_one = 0, summary_all = 0;
    int summary_faces = 0;
    for (const char* shape : {"sphere", "torus"}) {
        for (long size : {1000L, 10000L, 100000L, 1000000L}) {
            const BenchMesh mesh = shape[0] == 's' ? make_sphere(size) : make_torus(size);
            Scene scene;
            if (!set_up_bench_scene(scene, mesh)) continue;
            for (int mode : modes) {
                std::printf("| %s | %d | %d |", shape, scene.face_count, mode);
                for (int w : workers) {
                    scene.raster_threads = w;
                    const double ms = median_frame_ms(scene, panel_for_mode(mode), frames);
                    std::printf(" %.2f |", ms);
                    std::fflush(stdout);
                    if (mode == 2 && shape[0] == 's' && size == 1000000L) {
                        if (w == 1) summary_one = ms;
                        summary_all = ms;
                        summary_faces = scene.face_count;
                    }
                }
                std::printf("\n");
            }
        }
    }
    std::printf("summary: mode 2, sphere of %d triangles: %.2f ms a frame on 1 worker, %.2f ms "
                "on %d\n",
                summary_faces, summary_one, summary_all, workers.back());
}

// micro-benchmarks

void run_span(benchmark::State& state, bool vector) {
    const int width = int(state.range(0));
    std::vector<uint32_t> frame(1520 * 4);
    std::vector<int32_t> depth(1520 * 4, kFarDepthFixed);
    const RasterTarget target = {frame.data(), depth.data(), 1520, 4};
    const RasterBand band = {0, 4, 0, 1520};
    int32_t z = 0;
    for (auto _ : state) {
        const GouraudEdgePoint left = {10, 20, 200, 30, z};
        const GouraudEdgePoint right = {int16_t(10 + width), 240, 10, 90, z - 5000};
        if (vector) {
            fill_gouraud_span(1, left, right, band, target);
        } else {
            fill_gouraud_span_scalar(1, left, right, band, target);
        }
        z -= 1; // every pixel passes the depth test
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations() * width);
}

void BM_GouraudSpanVector(benchmark::State& state) {
    run_span(state, true);
}
void BM_GouraudSpanScalar(benchmark::State& state) {
    run_span(state, false);
}
BENCHMARK(BM_GouraudSpanVector)->Arg(2)->Arg(8)->Arg(64)->Arg(1000);
BENCHMARK(BM_GouraudSpanScalar)->Arg(2)->Arg(8)->Arg(64)->Arg(1000);

void BM_PrepareObject(benchmark::State& state) {
    const BenchMesh mesh = make_sphere(state.range(0));
    Scene scene;
    set_up_bench_scene(scene, mesh);
    const Panel panel;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(mesh.vertices.begin(), mesh.vertices.end(), scene.vertices.data());
        state.ResumeTiming();
        prepare_object(scene, panel.state(kTexMapping), false);
    }
    state.SetItemsProcessed(state.iterations() * scene.face_count);
}
BENCHMARK(BM_PrepareObject)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (has_flag(argc, argv, "--bench")) return run_one_mesh(argc, argv);
    if (!has_flag(argc, argv, "--no-table")) print_frame_table(argc, argv);
    // the benchmark library reads only its own flags
    std::vector<char*> args = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark", 11) == 0) args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
