#include "io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "core/failure_hooks.h"

namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false when the close reports an error.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Opens a regular file for reading and tells its size.
int open_regular(const std::string& path, uint64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = uint64_t(info.st_size);
    return fd;
}

bool read_fully(int fd, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false; // an error, or the file got shorter
        done += size_t(n);
    }
    return true;
}

bool write_fully(int fd, const uint8_t* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// `size` bytes of `fd` into data; the buffer checked before it is taken.
FileRead read_into(int fd, size_t size, std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes;
    // more than the machine's memory: the allocation would only look as if it
    // succeeded, and touching the pages would end the program
    const uint64_t memory = uint64_t(::sysconf(_SC_PHYS_PAGES)) * uint64_t(::sysconf(_SC_PAGESIZE));
    if (uint64_t(size) > memory || !allocation_allowed(size)) return FileRead::kNoMemory;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return FileRead::kNoMemory;
    }
    if (!read_fully(fd, bytes.data(), size)) return FileRead::kCannotRead;
    data.swap(bytes);
    return FileRead::kRead;
}

} // namespace

FileRead read_file(const std::string& path, std::vector<uint8_t>& data, uint64_t max_bytes) {
    uint64_t size = 0;
    const Descriptor fd(open_regular(path, size));
    if (fd.get() < 0) return FileRead::kCannotRead;
    if (size > max_bytes || size > uint64_t(SIZE_MAX)) return FileRead::kTooLarge;
    return read_into(fd.get(), size_t(size), data);
}

FileRead read_file_start(const std::string& path, size_t count, std::vector<uint8_t>& data) {
    uint64_t size = 0;
    const Descriptor fd(open_regular(path, size));
    if (fd.get() < 0) return FileRead::kCannotRead;
    return read_into(fd.get(), size_t(std::min(size, uint64_t(count))), data);
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& data) {
    return read_file(path, data) == FileRead::kRead;
}

bool write_whole_file(const std::string& path, const void* bytes, size_t size) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    // mkstemp makes the file for its owner only; a saved file gets the usual mode
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = ::fchmod(fd.get(), 0666 & ~mask) == 0 &&
                         write_fully(fd.get(), static_cast<const uint8_t*>(bytes), size) &&
                         ::fsync(fd.get()) == 0;
    if (fd.close() && written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}
