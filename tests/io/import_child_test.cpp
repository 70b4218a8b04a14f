/*
 * Runs import helpers as child processes and checks what the caller receives. Small shell scripts
 * from stand_in, started with the tight limits of quick, crash, hang, flood or echo their
 * argument. The last test runs the real helper on fixtures cut at sixteenths of their length and
 * decodes its replies.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "io/import_child.h"
#include "io/io_test_util.h"
#include "io/mesh_file_test_util.h"
#include "io/mesh_reply.h"

namespace {

// A stand-in reader: a shell script that misbehaves on purpose.
std::string stand_in(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.path() + "/" + name;
    const std::string text = "#!/bin/sh\n" + body + "\n";
    EXPECT_TRUE(write_whole_file(path, text.data(), text.size()));
    // The script needs execute permission, or it could not be started at all.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

ImportHelper quick(const std::string& program) {
    ImportHelper helper{program, {}};
    // Short enough to keep the hanging cases quick; the reason text checked below quotes this
    // number.
    helper.limits.time_limit_ms = 400;
    helper.limits.reply_limit_bytes = 1 << 20;
    return helper;
}

} // namespace

TEST(ImportChild, AReaderThatFailsBecomesAReasonAndNoReply) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* body;
        const char* reason; // a part of the reason
    } cases[] = {
        {"crash", "kill -SEGV $$", "crashed"},
        {"hang", "exec sleep 30", "longer than 400 ms"},
        {"silent_hang", "exec >&-\nexec sleep 30", "longer than 400 ms"},
        {"flood", "exec yes", "reply limit"},
        {"status", "echo partial; exit 3", "status 3"},
    };
    // In the hanging and flooding cases exec replaces the shell, so the process to be stopped is
    // the sleeper or writer itself. silent_hang also closes its output first, so the end of output
    // must not be taken for the end of the child.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old bytes in the reply show that a failure clears it; the status case also prints some
        // output, which must be dropped.
        std::vector<uint8_t> reply = {1, 2, 3};
        std::string reason;
        EXPECT_FALSE(
            run_import_helper(quick(stand_in(dir, c.name, c.body)), "x.ply", reply, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_TRUE(reply.empty());
    }
    std::vector<uint8_t> reply;
    std::string reason;
    EXPECT_FALSE(run_import_helper(quick(dir.path() + "/missing"), "x.ply", reply, reason));
    EXPECT_NE(reason.find("could not be started"), std::string::npos) << reason;
    EXPECT_FALSE(run_import_helper(quick(""), "x.ply", reply, reason));
}

TEST(ImportChild, HandsOverEverythingTheReaderWrites) {
    TempDir dir;
    std::vector<uint8_t> reply;
    std::string reason;
    // The space in the name shows that the path arrives as one argument, and printf adds no
    // newline to the reply.
    ASSERT_TRUE(run_import_helper(quick(stand_in(dir, "echo", "printf '%s' \"$1\"")), "a b.ply",
                                  reply, reason))
        << reason;
    EXPECT_EQ(std::string(reply.begin(), reply.end()), "a b.ply");
}

// The real helper over truncated files: every cut ends in a valid mesh
// reply, a failure reply or a reason, never in a crash of the caller.
TEST(ImportChild, LibraryReaderTakesTruncatedFiles) {
    TempDir dir;
    ImportHelper helper{LUMENORA_IMPORT_HELPER, {}};
    helper.limits.time_limit_ms = 10000;
    for (const char* name : {"cube_binary.stl", "cube_ascii.stl", "two_meshes.gltf",
                             "two_meshes.glb", "two_meshes.dae"}) {
        const std::vector<uint8_t> bytes = fixture_bytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        const std::string path = dir.path() + "/cut_" + name;
        int meshes = 0;
        for (size_t step = 0; step <= 16; ++step) {
            // Multiplying first keeps the cuts even: 100 bytes at step 5 give 31. Step 0 is an
            // empty file and step 16 the whole one.
            const size_t n = bytes.size() * step / 16;
            ASSERT_TRUE(write_whole_file(path, bytes.data(), n));
            std::vector<uint8_t> reply;
            std::string reason;
            if (!run_import_helper(helper, path, reply, reason)) {
                EXPECT_FALSE(reason.empty());
                continue;
            }
            ObjectCounts counts;
            const bool mesh = count_mesh_reply(reply, counts);
            // The reply is tried as a failure only when it is not a mesh, so a reply that is
            // neither fails here.
            EXPECT_TRUE(mesh || read_failure_reply(reply, reason)) << name << " cut at " << n;
            meshes += mesh;
        }
        EXPECT_GE(meshes, 1) << name; // the whole file at least
    }
}
