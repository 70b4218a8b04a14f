#include "core/worker_pool.h"

#include "core/failure_hooks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// How many times a thread polls before it sleeps: a frame's parallel steps
// follow each other within microseconds, and a sleeping thread costs a system
// call to wake, so a short spin saves most of the hand-over. A pause is some
// tens of cycles: a few tens of microseconds of polling at most, so that idle
// workers soon leave the cores to other programs.
constexpr int kSpinPolls = 1000;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Polls ready() until it holds or the polls run out.
template <typename Ready> void spin_until(Ready ready) {
    for (int i = 0; i < kSpinPolls && !ready(); ++i) relax();
}

// Runs task(k) for k = first, first + step, ... below count; stops at the
// first exception and returns it.
std::exception_ptr run_indices(const std::function<void(int)>& task, int first, int count,
                               int step) {
    try {
        for (int k = first; k < count; k += step) task(k);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

// Pool threads wait for a new generation number, first polling it, then
// asleep on `start`; each then runs its index of the current task (if it is
// below the task's count) and reports done. The caller polls `pending` before
// it sleeps on `finished`. Every field is read and written under the mutex;
// the polls only decide when to take it.
struct WorkerPool::Threads {
    std::mutex mutex;
    std::condition_variable start;
    std::condition_variable finished;
    std::vector<std::thread> threads;
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    int stride = 1; // each thread runs indices index, index + stride, ...
    std::atomic<int> pending = 0;
    bool start_failed = false; // no more threads are tried once one failed
    std::exception_ptr error;  // the first exception of a pool thread's task
    std::atomic<unsigned> generation = 0;
    std::atomic<bool> stopping = false;

    void work(int index) {
        unsigned seen = 0;
        for (;;) {
            spin_until([&] {
                return stopping.load(std::memory_order_relaxed) ||
                       generation.load(std::memory_order_relaxed) != seen;
            });
            std::unique_lock lock(mutex);
            start.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
            if (index >= count) continue;
            const std::function<void(int)>* current = task;
            const int step = stride;
            lock.unlock();
            const std::exception_ptr caught = run_indices(*current, index, count, step);
            lock.lock();
            if (caught && !error) error = caught;
            if (--pending == 0) finished.notify_one();
        }
    }

    ~Threads() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        start.notify_all();
        for (std::thread& t : threads) t.join();
    }
};

WorkerPool::WorkerPool() = default;
WorkerPool::~WorkerPool() = default;
WorkerPool::WorkerPool(WorkerPool&&) noexcept = default;
WorkerPool& WorkerPool::operator=(WorkerPool&&) noexcept = default;

// Starts pool threads up to `wanted`; stops at the first that cannot start.
void WorkerPool::start_threads(int wanted) {
    Threads& t = *threads_;
    while (!t.start_failed && int(t.threads.size()) < wanted) {
        const int index = int(t.threads.size()) + 1; // pool thread i runs index i + 1
        try {
            if (!thread_start_allowed(index))
                throw std::system_error(EAGAIN, std::generic_category());
            t.threads.emplace_back([&t, index] { t.work(index); });
        } catch (const std::system_error&) {
            t.start_failed = true;
            start_failure_pending_ = true;
        }
    }
}

void WorkerPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 1) {
        task(0);
        return;
    }
    if (!threads_) threads_ = std::make_unique<Threads>();
    Threads& t = *threads_;
    int stride = 0;
    {
        std::lock_guard lock(t.mutex);
        start_threads(count - 1);
        stride = std::min(int(t.threads.size()), count - 1) + 1;
        t.task = &task;
        t.count = count;
        t.stride = stride;
        t.pending = stride - 1;
        ++t.generation;
    }
    t.start.notify_all();
    std::exception_ptr caught = run_indices(task, 0, count, stride);
    spin_until([&] { return t.pending.load(std::memory_order_relaxed) == 0; });
    std::unique_lock lock(t.mutex);
    t.finished.wait(lock, [&] { return t.pending == 0; });
    t.task = nullptr;
    if (!caught) caught = t.error;
    t.error = nullptr;
    lock.unlock();
    if (caught) std::rethrow_exception(caught);
}

bool WorkerPool::take_start_failure() {
    const bool failed = start_failure_pending_;
    start_failure_pending_ = false;
    return failed;
}

IndexRange split_range(int count, int workers, int k) {
    const int q = count / workers;
    const int begin = k * q;
    return {begin, k == workers - 1 ? count : begin + q};
}
