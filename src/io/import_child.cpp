/*
 * Runs a reader program in a child process and takes its standard output as the reply, under
 * limits on time, memory and reply size. run_import_helper forks, collects the reply through a
 * pipe, then reaps the child, with one deadline covering both steps. The reply counts only if the
 * output ended and the child exited with 0; otherwise it is cleared and a reason is given.
 */
#include "io/import_child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The address sanitizer reserves terabytes of address space at start-up, so
// a sanitized build (tests only) runs its helper without the memory limit.
#if defined(__SANITIZE_ADDRESS__)
#define LUMENORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMENORA_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

#ifdef LUMENORA_ADDRESS_SANITIZER
constexpr bool kLimitMemory = false;
#else
constexpr bool kLimitMemory = true;
#endif

using Clock = std::chrono::steady_clock;

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_helper(const char* program, char* const argv[], int reply_fd,
                              const ImportLimits& limits) {
    // a group of its own, so that a kill reaches anything the reader starts
    setpgid(0, 0);
    // The copy on standard output lacks the close-on-exec flag and outlives execv, while the
    // pipe's own descriptors close there.
    if (dup2(reply_fd, STDOUT_FILENO) < 0) _exit(127);
    const rlimit memory{limits.memory_limit_bytes, limits.memory_limit_bytes};
    const rlimit no_core{0, 0};
    if (kLimitMemory) setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CORE, &no_core);
    execv(program, argv);
    // _exit runs no exit handlers and flushes no stdio buffers inherited from the parent.
    // reason_of reads 127 as a failed start.
    _exit(127);
}

enum class Collected { kEnd, kTimeOut, kTooLong, kReadError };

// Reads the child's output until it closes it, the time runs out or the
// reply grows past its limit.
Collected collect_reply(int fd, Clock::time_point deadline, const ImportLimits& limits,
                        std::vector<uint8_t>& reply) {
    uint8_t chunk[1 << 16];
    for (;;) {
        // Worked out anew each pass, so interruptions and small pieces of output cannot stretch
        // the deadline. Less than 1 ms left truncates to 0 and counts as time out, and poll never
        // gets a negative timeout, which would wait forever.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Collected::kTimeOut;
        pollfd watch{fd, POLLIN, 0};
        const int ready = poll(&watch, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Collected::kReadError;
        if (ready == 0) return Collected::kTimeOut;
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Collected::kReadError;
        if (got == 0) return Collected::kEnd;
        // Tested before storing: with a limit of 100 and 60 bytes held, 40 more are kept and 41
        // end the read.
        if (reply.size() + size_t(got) > limits.reply_limit_bytes) return Collected::kTooLong;
        reply.insert(reply.end(), chunk, chunk + got);
    }
}

// Waits for the child to end; one that is still there at the deadline (or
// at once, with `kill_now`) is killed. Gives the wait status, or -1.
int wait_for_child(pid_t child, Clock::time_point deadline, bool kill_now, bool& killed) {
    killed = false;
    int status = 0;
    for (;;) {
        if (kill_now || Clock::now() >= deadline) {
            // The group does not exist until the child has run setpgid, so the child is also
            // killed by its own id. It is not reaped yet, so the id cannot belong to another
            // process.
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return status;
        if (ended < 0 && errno != EINTR) return -1;
        usleep(1000);
    }
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

std::string reason_of(Collected collected, int status, const ImportLimits& limits) {
    // A failure in collecting comes first: the child was killed for it, and its status would read
    // as a crash.
    switch (collected) {
    case Collected::kTimeOut:
        return "the reader took longer than " + std::to_string(limits.time_limit_ms) +
               " ms and was stopped";
    case Collected::kTooLong:
        return "the reader wrote more than its reply limit and was stopped";
    case Collected::kReadError:
        return "the reader's reply could not be read";
    case Collected::kEnd:
        break;
    }
    if (status < 0) return "the reader's end could not be seen";
    if (WIFSIGNALED(status))
        return std::string("the reader crashed (") + strsignal(WTERMSIG(status)) +
               "), perhaps at its memory limit";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "the reader could not be started";
    return "the reader ended with status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

bool run_import_helper(const ImportHelper& helper, const std::string& file_path,
                       std::vector<uint8_t>& reply, std::string& reason) {
    reply.clear();
    if (helper.program.empty()) {
        reason = "no reader for this format is available";
        return false;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        reason = std::string("no pipe to the reader: ") + std::strerror(errno);
        return false;
    }
    // Copied before fork, because execv wants writable strings and the child may not allocate
    // memory before exec.
    std::string program = helper.program;
    std::string file = file_path;
    char* const argv[] = {program.data(), file.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        reason = std::string("the reader could not be started: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) exec_helper(program.c_str(), argv, fds[1], helper.limits);
    // While the parent held this end open, read would never report the end of the output, and a
    // finished child would be waited for until the deadline.
    close(fds[1]);
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(helper.limits.time_limit_ms);
    Collected collected = collect_reply(fds[0], deadline, helper.limits, reply);
    close(fds[0]);
    bool killed = false;
    const int status = wait_for_child(child, deadline, collected != Collected::kEnd, killed);
    // A child may close its output and keep running; being killed then means the time ran out, not
    // a crash.
    if (killed && collected == Collected::kEnd) collected = Collected::kTimeOut;
    if (collected == Collected::kEnd && status >= 0 && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0)
        return true;
    reason = reason_of(collected, status, helper.limits);
    reply.clear();
    return false;
}
