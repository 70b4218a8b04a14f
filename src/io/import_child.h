#pragma once
// Running a reader in a child process: the import helper program reads the
// file and writes a mesh reply (mesh_reply.h) to its standard output. A
// crash, a hang or a limit reached in the child ends only the child.

#include <cstdint>
#include <string>
#include <vector>

struct ImportLimits {
    int time_limit_ms = 30000;                      // wall-clock time until the child is killed
    uint64_t memory_limit_bytes = 4ull << 30;       // the child's address space
    uint64_t reply_limit_bytes = uint64_t(1) << 31; // more output than this kills the child
};

// The helper program to run; an empty path means none is available.
struct ImportHelper {
    std::string program;
    ImportLimits limits;
};

// Runs `helper.program FILE_PATH` with the limits and collects everything it
// writes to its standard output into `reply`. Returns true only if the child
// exited with status 0 within the limits; the reply is then undecoded (it may
// be a failure reply). Otherwise returns false with a one-line reason (the
// helper could not be started, was killed by a signal, took too long, wrote
// too much, or exited with another status); `reply` is then empty.
bool run_import_helper(const ImportHelper& helper, const std::string& file_path,
                       std::vector<uint8_t>& reply, std::string& reason);
