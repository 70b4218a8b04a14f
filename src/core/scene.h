#pragma once
// The scene state: sizes derived from the screen, the current object's arrays,
// the per-frame view arrays, the pixel buffers and images, the view and light
// parameters. The program holds one Scene for its whole run; a test builds a
// small one of its own.

#include <cstdint>
#include <vector>

#include "core/aligned_buffer.h"
#include "core/edit_state.h"
#include "core/frame_workspace.h"
#include "core/geometry_state.h"
#include "core/mesh_types.h"

// Three lights with integer colours; components 0, 1, 2 are blue, green, red.
struct LightSource {
    Vec3 direction;
    int16_t diffuse[4];
    int16_t ambient[4];
    int16_t specular[4];
    int16_t exponent; // 255 selects the highlight exponent 64, anything else 8
};

// The same three lights as float vectors for the per-pixel modes.
struct PhongLight {
    Vec4 direction;
    Vec4 diffuse;
    Vec4 ambient;
    Vec4 specular;
};

// What the scene needs from its host while it works: message boxes and the
// progress message of a running mesh operation. Tests pass a recording host.
class SceneHost {
  public:
    virtual ~SceneHost() = default;
    virtual void message_box(const char* text, bool error_icon) = 0;
    virtual void show_progress(const char* message) = 0;
    // Blanks the 30-pixel strip across the top of the view when an operation
    // that showed progress ends.
    virtual void blank_progress() = 0;
};

inline constexpr int kMapSize = 512;                    // texture and lighting maps are 512 x 512
inline constexpr int kMapEntries = kMapSize * kMapSize; // 262144
inline constexpr int kPanelWidth = 400;
inline constexpr int kPanelHeight = 250;
inline constexpr int kStatusWidth = 500;
inline constexpr int kStatusHeight = 30;
inline constexpr int kStatsWidth = 400;
inline constexpr int kStatsHeight = 150;
inline constexpr int kPlacementSize = 400;
inline constexpr int kStripHeight = 30; // the strip above the view that holds the mode name
inline constexpr int32_t kFarDepthFixed = 327680000; // 5000 x 65536, beyond every integer depth
inline constexpr uint32_t kFarDepthFloatBits = 0x45BB80CD; // 6000.1f
inline constexpr uint32_t kLayerFarBits = 0x476A601A;      // 60000.1f
inline constexpr uint32_t kPipeCurveBytes = 4000000;
inline constexpr const char* kMemoryFailMessage = "Memory fail.";
// The range of zoom_scale that "zoom in" and "zoom out" keep to. A point of the
// unit box lies within sqrt(3) of its centre, so up to 32767 / sqrt(3) its
// view depth stays inside the i16 that the raster vertices hold and every view
// position is finite; far below 1 the object is a dot, and at 0 it could never
// be zoomed in again.
inline constexpr float kZoomMax = 18918.0f;
inline constexpr float kZoomMin = 0.01f;

struct Scene {
    SceneHost* host = nullptr;

    // sizes, set at start-up and when the window is resized (see set_screen_size)
    int screen_width = 0;  // even
    int screen_height = 0; // even
    int render_width = 0;  // W: (screen_width - 400) rounded down to a multiple of 4
    int render_height = 0; // H: screen_height - 100
    int32_t view_center[4] = {0, 0, 0, 0};

    // the object arrays, one set at a time (allocate_scene_arrays)
    int32_t vertex_count = 0;
    int32_t face_count = 0;
    int32_t edge_count = 0;
    AlignedBuffer<Vec3> vertices;          // 12 V + 20 bytes, model space
    AlignedBuffer<Face> faces;             // 12 F + 65536
    AlignedBuffer<Edge> edges;             // 24 F + 65536, at most 3 F entries
    AlignedBuffer<Vec3> face_normals;      // 12 F + 65536
    AlignedBuffer<Vec3> view_face_normals; // 12 F + 65536
    AlignedBuffer<Vec3> vertex_normals;    // 12 V + 65536
    AlignedBuffer<Vec3> view_normals;      // 12 V + 65536
    AlignedBuffer<Vec3> view_vertices;     // 12 V + 65536: screen x, screen y, depth
    AlignedBuffer<TexCoord> tex_coords;    // 4 V + 20: s in the low half, t in the high half

    // the bytes of the object file read last, kept for re-reading
    std::vector<uint8_t> object_file_data;
    int object_file_kind = 0; // 0 read as 3DS, 1 read as ASC, 2 a mesh reply of another format

    // pixel buffers, W pixels a row, allocated at start-up (allocate_pixel_buffers);
    // the W x H ones are made anew when the window is resized (resize_view_buffers)
    AlignedBuffer<uint32_t> frame_buffer;     // 4 W H bytes: the view's pixels
    AlignedBuffer<int32_t> depth_buffer;      // 16 W H bytes: int 24.8 or f32 by mode
    AlignedBuffer<uint32_t> aux_depth_buffer; // 4 W H bytes
    AlignedBuffer<uint8_t> shadow_mask;       // W H used of 16 W H bytes
    AlignedBuffer<uint32_t> pick_buffer;      // 4 W H used of 16 W H + 65536 bytes
    AlignedBuffer<uint8_t> handle_mask;       // 2 bits a pixel: W H / 4 + 200 bytes
    AlignedBuffer<uint8_t> layer_counts;      // W H bytes
    AlignedBuffer<Vec3> pipe_curve_buffer;    // 4000000 bytes: x, y, depth in view pixels
    AlignedBuffer<uint32_t> texture_image;    // 512 x 512 pixels
    uint64_t texture_version = 0;             // counts the changes to texture_image
    AlignedBuffer<uint32_t> shade_map;        // 512 x 512 pixels: the lit sphere
    AlignedBuffer<uint32_t> env_map;          // 512 x 512 pixels: the lights' spots
    AlignedBuffer<uint32_t> env_columns;      // env_map by columns, rebuilt with it
    AlignedBuffer<uint8_t> bump_map;          // 512 x 512 heights
    AlignedBuffer<uint32_t> bump_slopes;      // 512 x 512 slope words of bump_map, rebuilt with it
    AlignedBuffer<uint32_t> panel_bitmap;     // 400 x 250 pixels
    AlignedBuffer<uint32_t> status_strip;     // 500 x 30 pixels
    AlignedBuffer<uint32_t> stats_bitmap;     // 400 x 150 pixels
    AlignedBuffer<uint32_t> placement_panel;  // 400 x 400 pixels, high byte = handle id

    // view parameters
    int32_t angle_y = 0, angle_x = 0, angle_z = 0; // 0..255, 256 steps a turn
    float angle_step = 3.14159265358979f / 128.0f;
    float zoom_scale = 0.0f; // floor(H / 2) at start-up
    float rotation_matrix[3][3] = {};
    float view_matrix[3][3] = {};

    // lights
    LightSource light_sources[3] = {
        {{0.0f, 0.0f, -1.0f}, {51, 71, 11, 0}, {15, 99, 17, 0}, {255, 255, 5, 0}, 5},
        {{-0.5f, -0.5f, -1.0f}, {1, 255, 1, 0}, {1, 1, 1, 0}, {255, 255, 255, 0}, 5},
        {{0.5f, 0.5f, -1.0f}, {13, 1, 1, 0}, {70, 30, 70, 0}, {25, 255, 255, 0}, 5},
    };
    PhongLight phong_lights[3] = {
        {{{0, 0, -1, 0}}, {{50, 49, 44, 0}}, {{30, 41, 30, 0}}, {{255, 255, 5, 1.0f}}},
        {{{-0.5f, -0.5f, -1, 0}}, {{32, 27, 17, 0}}, {{1, 1, 1, 0}}, {{255, 255, 255, 0}}},
        {{{0.5f, 0.5f, -1, 0}}, {{13, 1, 1, 0}}, {{7, 3, 7, 0}}, {{25, 255, 255, 0}}},
    };
    Vec4 spot_light_position = {{-500.0f, -500.0f, -900.0f, 0.0f}};
    Vec4 shadow_light_direction = {{0.5f, 0.5f, 1.0f, 0.0f}}; // normalised at start-up

    // the object merged in with M, placed by the placement panel
    int32_t merged_vertex_count = 0;
    int16_t merge_position[3] = {200, 200, 200}; // x, y, depth
    int16_t merge_scale = 200;                   // 200 means 1.0

    // the element being dragged and its drag positions
    EditState edit_state;

    // the Bezier patch sets and the long pipe
    BezierState bezier;
    PipeState pipe;

    // the one pseudo-random generator's state
    uint16_t rand_seed = 0;

    // worker count of the raster stage (row bands)
    int raster_threads = 2;

    // the frame pipeline's worker threads and per-frame scratch arrays
    FrameWorkspace workspace;
};

// Derives every size from the screen: 1920 x 1080 gives a 1520 x 980 view.
void set_screen_size(Scene& scene, int width, int height);

// Allocates the pixel buffers, images and bitmaps for the current sizes.
// Returns false after showing "Memory fail." for any that could not be had.
bool allocate_pixel_buffers(Scene& scene);

// Takes the screen size width x height (derived as set_screen_size does) with
// new zero-filled W x H pixel buffers (frame_buffer, depth_buffer,
// aux_depth_buffer, shadow_mask, pick_buffer, handle_mask, layer_counts). The
// images, bitmaps, object arrays and view parameters stay. When any buffer
// cannot be had, shows "Memory fail." once, keeps the old size and buffers and
// returns false.
bool resize_view_buffers(Scene& scene, int width, int height);

// Allocates the object arrays for the current vertex_count and face_count,
// zero-filled. With keep_mesh the vertices and faces stay as they are and only
// the others are made anew. Every array that cannot be had shows "Memory fail."
// and allocation goes on; returns false if any failed.
bool allocate_scene_arrays(Scene& scene, bool keep_mesh);

// Releases the object arrays; with keep_mesh the vertices and faces stay.
void release_scene_arrays(Scene& scene, bool keep_mesh);

// Shows a message box through the host, if there is one.
void scene_message(Scene& scene, const char* text, bool error_icon);

// Replaces the buffer's block with `bytes` zero bytes. When they cannot be had
// it shows "Memory fail.", leaves the buffer empty and returns false.
template <typename T>
bool allocate_or_report(Scene& scene, AlignedBuffer<T>& buffer, size_t bytes) {
    if (buffer.allocate(bytes)) return true;
    scene_message(scene, kMemoryFailMessage, true);
    return false;
}

// Makes the buffer hold at least `count` elements: one that holds fewer is
// made anew for count + count / 4, so that a growing object does not allocate
// every frame. Reports a failure as allocate_or_report does.
template <typename T> bool reserve_or_report(Scene& scene, AlignedBuffer<T>& buffer, size_t count) {
    if (buffer.capacity() >= count) return true;
    return allocate_or_report(scene, buffer, sizeof(T) * (count + count / 4));
}

// Shows a mesh operation's progress message through the host, if there is one.
void scene_progress(Scene& scene, const char* message);

// Blanks the progress strip through the host, if there is one.
void scene_blank_progress(Scene& scene);

// True when texture_image, shade_map, env_map, env_columns, bump_map and
// bump_slopes hold their 512 x 512 entries.
bool scene_has_maps(const Scene& scene);
