// lumenora-import FILE: reads a mesh file through the importer library and
// writes the mesh reply (io/mesh_reply.h) to standard output. The program
// runs it as a child process, so that nothing the library does with a
// malformed file can take the program down.

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include <unistd.h>

#include "io/library_import.h"
#include "io/mesh_reply.h"

namespace {

bool write_all(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::vector<uint8_t> import_reply(const char* path) {
    try {
        MeshData mesh;
        std::string reason;
        if (!import_with_library(path, mesh, reason)) return encode_failure_reply(reason);
        return encode_mesh_reply(mesh.vertices, mesh.faces);
    } catch (const std::bad_alloc&) {
        return encode_failure_reply("the reader ran out of memory");
    } catch (const std::exception& error) {
        return encode_failure_reply(error.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: lumenora-import FILE\n", stderr);
        return 2;
    }
    return write_all(import_reply(argv[1])) ? 0 : 1;
}
