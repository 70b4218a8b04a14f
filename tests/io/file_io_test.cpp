/*
 * Exercises whole-file writing and size-checked reading on real files in a temporary directory.
 * FileSizeLimit and the allocation gate bring about a failed write and a refused allocation, each
 * within its own block, so that the checks afterwards run under normal conditions. The folder
 * listing shows whether a write left a second file behind.
 */
#include "io/file_io.h"

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/failure_gate.h"
#include "io/io_test_util.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// While it lives, no file of this process may grow past `bytes`: a longer
// write fails part way, as on a full disk (the signal that would end the
// process is ignored, so the write returns its error).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // The signal is ignored before the limit drops, since its default action ends the process.
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again in the destructor.
        const rlimit limit = {bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    sighandler_t old_handler_;
};

// Directory order is unspecified, so comparing the result with a fixed list works only for a
// single name, as in the tests below.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

TEST(WriteWholeFile, FailingMidWriteKeepsTheOldFileByteForByte) {
    TempDir dir;
    const std::string path = dir.path() + "/object.asc";
    const std::string old_text = "the good old file\r\n";
    ASSERT_TRUE(write_whole_file(path, old_text.data(), old_text.size()));
    const std::vector<uint8_t> longer(100000, 'x');
    {
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(write_whole_file(path, longer.data(), longer.size()));
    }
    Bytes back;
    ASSERT_TRUE(read_whole_file(path, back));
    EXPECT_EQ(back, bytes_of(old_text));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"object.asc"}); // no leftover
}

TEST(WriteWholeFile, ReplacesTheFileWhole) {
    TempDir dir;
    const std::string path = dir.path() + "/object.3ds";
    ASSERT_TRUE(write_whole_file(path, "longer old bytes", 16));
    // The new text is shorter than the old, so bytes left from the 16 would show.
    ASSERT_TRUE(write_whole_file(path, "new", 3));
    Bytes back;
    ASSERT_TRUE(read_whole_file(path, back));
    EXPECT_EQ(back, bytes_of("new"));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"object.3ds"});
    // a folder that does not exist: nothing written, nothing left
    EXPECT_FALSE(write_whole_file(dir.path() + "/none/object.3ds", "new", 3));
}

TEST(ReadFile, ChecksTheSizeAndTheMemoryBeforeReading) {
    TempDir dir;
    const std::string path = dir.path() + "/f";
    ASSERT_TRUE(write_whole_file(path, "0123456789", 10));
    Bytes data = bytes_of("kept");
    // The file has 10 bytes, one above the limit of 9; the last read below shows that a limit
    // equal to the size is accepted.
    EXPECT_EQ(read_file(path, data, 9), FileRead::kTooLarge);
    EXPECT_EQ(read_file(dir.path(), data), FileRead::kCannotRead); // a folder
    EXPECT_EQ(read_file(dir.path() + "/missing", data), FileRead::kCannotRead);
    {
        // The threshold of 10 refuses the whole file but lets the 4-byte start through.
        const ScopedAllocationGate gate(refuse_from(10));
        EXPECT_EQ(read_file(path, data), FileRead::kNoMemory);
        EXPECT_EQ(read_file_start(path, 4, data), FileRead::kRead); // 4 bytes only
    }
    EXPECT_EQ(data, bytes_of("0123"));
    // Asking for more than the file holds is no error and yields its 10 bytes.
    EXPECT_EQ(read_file_start(path, 50, data), FileRead::kRead);
    EXPECT_EQ(data.size(), 10u);
    EXPECT_EQ(read_file(path, data, 10), FileRead::kRead);
}
