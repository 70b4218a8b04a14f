#include "core/worker_pool.h"

#include "core/failure_hooks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

// How long a thread polls before it sleeps. A frame's parallel steps follow
// each other closely, and a worker that ends its share of one first waits
// for the others before the next step (or the next frame's first) begins:
// after the raster stage of a small frame that is a few hundred
// microseconds. Waking a sleeping thread costs a system call and the
// scheduler's latency, which on a shared host came to some 100 microseconds
// a step with 15 workers, more than the steps of a small frame themselves
// (1k sphere, mode 2, 15 workers: 0.53 ms a frame with 27 microseconds of
// polling, 0.22 ms with 100 or more). Idle workers leave the cores to other
// programs this long after the last step.
constexpr auto kSpinTime = std::chrono::microseconds(250);

// Polls between two looks at the clock, which costs about what a pause does.
constexpr int kPollsPerClockRead = 32;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Polls ready() until it holds (true) or kSpinTime has passed (false).
template <typename Ready> bool spin_until(Ready ready) {
    if (ready()) return true;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1;; ++i) {
        relax();
        if (ready()) return true;
        if (i % kPollsPerClockRead == 0 && std::chrono::steady_clock::now() - start >= kSpinTime)
            return false;
    }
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

// A call as the pool threads see it: a call number in the high half and the
// call's stride in the low half. Pool threads 1 .. stride - 1 take part, so a
// thread can tell from this one word whether it does.
uint64_t call_word(uint32_t number, int stride) {
    return uint64_t(number) << 32 | uint32_t(stride);
}
int stride_of(uint64_t word) {
    return int(uint32_t(word));
}

} // namespace

// Pool threads wait for a new call word, first polling it, then asleep on
// `start`. A thread whose index is below the call's stride runs its indices
// and counts itself off `pending`; the others go back to waiting, having read
// nothing else of the call. The caller writes task and stride before it
// publishes the word and changes them only after `pending` reaches zero, so
// the threads taking part read them unchanged without a lock. The mutex
// serves only sleeping, waking and the first exception.
struct WorkerPool::Threads {
    std::mutex mutex;
    std::condition_variable start;
    std::condition_variable finished;
    std::vector<std::thread> threads;
    const std::function<void(int)>* task = nullptr;
    int count = 0; // the call's indices 0 .. count - 1
    std::atomic<uint64_t> call = 0;
    std::atomic<int> pending = 0;
    std::atomic<bool> stopping = false;
    bool start_failed = false; // no more threads are tried once one failed
    std::exception_ptr error;  // the first exception of a pool thread's task

    // Waits for a call word other than `seen`; false when the pool stops.
    bool wait_for_call(uint64_t seen) {
        auto ready = [&] {
            return stopping.load(std::memory_order_acquire) ||
                   call.load(std::memory_order_acquire) != seen;
        };
        if (!spin_until(ready)) {
            std::unique_lock lock(mutex);
            start.wait(lock, ready);
        }
        return !stopping.load(std::memory_order_acquire);
    }

    void work(int index, uint64_t seen) {
        while (wait_for_call(seen)) {
            seen = call.load(std::memory_order_acquire);
            const int stride = stride_of(seen);
            if (index >= stride) continue;
            const std::exception_ptr caught = run_indices(*task, index, count, stride);
            if (caught) {
                std::lock_guard lock(mutex);
                if (!error) error = caught;
            }
            if (pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard lock(mutex);
                finished.notify_one();
            }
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

// Starts pool threads up to `wanted`; stops at the first that cannot start. A
// new thread waits for the call after the current one.
void WorkerPool::start_threads(int wanted) {
    Threads& t = *threads_;
    const uint64_t current = t.call.load(std::memory_order_relaxed);
    while (!t.start_failed && int(t.threads.size()) < wanted) {
        const int index = int(t.threads.size()) + 1; // pool thread i runs index i + 1
        try {
            if (!thread_start_allowed(index))
                throw std::system_error(EAGAIN, std::generic_category());
            t.threads.emplace_back([&t, index, current] { t.work(index, current); });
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
    start_threads(count - 1);
    const int helpers = std::min(int(t.threads.size()), count - 1);
    const int stride = helpers + 1;
    t.task = &task;
    t.count = count;
    t.pending.store(helpers, std::memory_order_relaxed);
    const uint32_t number = uint32_t(t.call.load(std::memory_order_relaxed) >> 32) + 1;
    t.call.store(call_word(number, stride), std::memory_order_release);
    {
        // a thread about to sleep holds the mutex from its last look at the
        // word until it waits, so taking it here means none misses the call
        std::lock_guard lock(t.mutex);
    }
    t.start.notify_all();
    std::exception_ptr caught = run_indices(task, 0, count, stride);
    if (!spin_until([&] { return t.pending.load(std::memory_order_acquire) == 0; })) {
        std::unique_lock lock(t.mutex);
        t.finished.wait(lock, [&] { return t.pending.load(std::memory_order_acquire) == 0; });
    }
    std::lock_guard lock(t.mutex);
    t.task = nullptr;
    if (!caught) caught = t.error;
    t.error = nullptr;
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
