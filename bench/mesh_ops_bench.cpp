// Micro-benchmarks of the mesh operations on UV spheres of about 10k, 100k and
// 1M triangles, in ms an operation:
//   displace_object, triangulate_object alone and as the whole "do triang."
//   command (clean-up, new arrays and preparation of the four times larger
//   mesh included), remove_unused_vertices, and remove_redundant_vertices on
//   the sphere with every face given its own three vertices (each vertex
//   merges back into its neighbours), without and with normal care.

#include <benchmark/benchmark.h>

#include "bench_meshes.h"
#include "mesh/displacement.h"
#include "mesh/remove_redundant_vertices.h"
#include "mesh/remove_unused_vertices.h"
#include "mesh/triangulation.h"
#include "texture/texture_patterns.h"

namespace {

constexpr float kTolerance = 0.0009f; // "set ap tol" "2"

// The sphere seen whole: scaled to 400 pixels so that every midpoint lies
// inside the default texture area of the 1520 x 980 view.
constexpr SplitArea kDefaultArea = {{7, 7}, {1513, 973}, false};
// The left half of the view: the faces of the right half keep their edges'
// midpoints unused.
constexpr SplitArea kLeftHalf = {{7, 7}, {760, 973}, false};

BenchMesh soup_of(const BenchMesh& mesh) {
    BenchMesh soup;
    for (const Face& f : mesh.faces) {
        const uint32_t base = uint32_t(soup.vertices.size());
        soup.vertices.insert(soup.vertices.end(),
                             {mesh.vertices[f.a], mesh.vertices[f.b], mesh.vertices[f.c]});
        soup.faces.push_back({base, base + 1, base + 2});
    }
    return soup;
}

// A 1920 x 1080 scene holding the prepared mesh, with the view matrix of an
// unturned frame and the striped texture.
void set_up_scene(Scene& s, const BenchMesh& mesh) {
    if (!set_up_bench_scene(s, mesh)) std::abort();
    s.zoom_scale = 400.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) s.view_matrix[r][c] = r == c ? s.zoom_scale : 0.0f;
    fill_texture_stripes(s);
}

// Puts the mesh back into the scene and prepares it.
void reload_mesh(Scene& s, const BenchMesh& mesh) {
    if (!load_mesh(s, mesh)) std::abort();
    prepare_object(s, kMapPlaneXY, false);
}

void no_setup(Scene&) {}

// Runs `operation` on a fresh copy of the prepared mesh each iteration, after
// the untimed `setup`.
template <typename Operation, typename Setup = void (*)(Scene&)>
void run_on_fresh_mesh(benchmark::State& state, const BenchMesh& mesh, Operation operation,
                       Setup setup = no_setup) {
    Scene s;
    set_up_scene(s, mesh);
    const BenchMesh prepared = {{s.vertices.data(), s.vertices.data() + s.vertex_count},
                                {s.faces.data(), s.faces.data() + s.face_count}};
    for (auto _ : state) {
        state.PauseTiming();
        reload_mesh(s, mesh);
        setup(s);
        state.ResumeTiming();
        operation(s);
        benchmark::DoNotOptimize(s.vertex_count);
    }
    state.counters["vertices"] = double(prepared.vertices.size());
    state.counters["faces"] = double(prepared.faces.size());
    state.counters["result_vertices"] = double(s.vertex_count);
}

void displace(benchmark::State& state) {
    run_on_fresh_mesh(state, make_sphere(state.range(0)), [](Scene& s) {
        displace_object(s, {5800, 0xFFFFFF, false});
    });
}

void triangulate(benchmark::State& state) {
    run_on_fresh_mesh(state, make_sphere(state.range(0)),
                      [](Scene& s) { triangulate_object(s, kDefaultArea); });
}

void triangulate_command(benchmark::State& state) {
    run_on_fresh_mesh(state, make_sphere(state.range(0)), [](Scene& s) {
        if (!triangulate_object(s, kDefaultArea)) return;
        s.vertex_count = remove_unused_vertices(s);
        allocate_scene_arrays(s, true);
        prepare_object(s, kMapPlaneXY, false);
    });
}

void remove_unused(benchmark::State& state) {
    run_on_fresh_mesh(
        state, make_sphere(state.range(0)),
        [](Scene& s) { s.vertex_count = remove_unused_vertices(s); },
        [](Scene& s) { triangulate_object(s, kLeftHalf); });
}

void remove_redundant(benchmark::State& state) {
    run_on_fresh_mesh(state, soup_of(make_sphere(state.range(0))),
                      [](Scene& s) { remove_redundant_vertices(s, kTolerance, false); });
}

void remove_redundant_normal_care(benchmark::State& state) {
    run_on_fresh_mesh(state, soup_of(make_sphere(state.range(0))),
                      [](Scene& s) { remove_redundant_vertices(s, kTolerance, true); });
}

// Each size a few times only: every iteration prepares a fresh mesh first.
void sizes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    b->Arg(10000)->Arg(100000)->Arg(1000000);
}

} // namespace

BENCHMARK(displace)->Apply(sizes);
BENCHMARK(triangulate)->Apply(sizes);
BENCHMARK(triangulate_command)->Apply(sizes);
BENCHMARK(remove_unused)->Apply(sizes);
BENCHMARK(remove_redundant)->Apply(sizes);
BENCHMARK(remove_redundant_normal_care)->Apply(sizes);

BENCHMARK_MAIN();
