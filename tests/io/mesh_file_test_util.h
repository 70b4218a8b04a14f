#pragma once
// The mesh fixtures of tests/data/meshes and how the format tests read them.

#include <string>
#include <vector>

#include "io/file_io.h"
#include "io/mesh_reply.h"

inline std::string mesh_fixture(const std::string& name) {
    return std::string(LUMENORA_TEST_DATA) + "/meshes/" + name;
}

inline std::vector<uint8_t> fixture_bytes(const std::string& name) {
    std::vector<uint8_t> bytes;
    read_whole_file(mesh_fixture(name), bytes);
    return bytes;
}

// The cube of the fixtures: 8 corners of (+-1, +-1, +-1) in this order.
inline const std::vector<Vec3>& fixture_cube_corners() {
    static const std::vector<Vec3> corners = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                              {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    return corners;
}
