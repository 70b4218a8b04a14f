#include "core/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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

// Polls until ready() holds or the polls run out; returns whether it holds.
template <typename Ready> bool spin_until(Ready ready) {
    for (int i = 0; i < kSpinPolls; ++i) {
        if (ready()) return true;
        relax();
    }
    return ready();
}

} // namespace

// The generation number of a call in the high 32 bits of one word and its
// worker count in the low 32, read together so that a thread the last call
// left out never pairs one call's number with another's count.
uint64_t pack_call(uint32_t generation, int count) {
    return uint64_t(generation) << 32 | uint32_t(count);
}
uint32_t call_generation(uint64_t call) {
    return uint32_t(call >> 32);
}
int call_count(uint64_t call) {
    return int(uint32_t(call));
}

// Pool threads wait for a new call word, first polling it, then asleep on
// `start`; each then runs its index of the call's task (if it is below the
// call's count) and counts itself done. The caller polls `pending`, then sleeps
// on `finished`. The mutex orders every sleep against its wake-up.
struct WorkerPool::Threads {
    std::mutex mutex;
    std::condition_variable start;
    std::condition_variable finished;
    std::vector<std::thread> threads;
    // set before the call word is published, cleared after all ran
    const std::function<void(int)>* task = nullptr;
    std::atomic<int> pending = 0;
    std::atomic<uint64_t> call = 0;
    std::atomic<bool> stopping = false;

    // Waits for a call other than generation `seen` and returns its word, or
    // nothing when the pool stops.
    bool wait_for_call(uint32_t seen, uint64_t& word) {
        auto moved = [&] {
            word = call.load(std::memory_order_acquire);
            return stopping.load(std::memory_order_acquire) || call_generation(word) != seen;
        };
        if (!spin_until(moved)) {
            std::unique_lock lock(mutex);
            start.wait(lock, moved);
        }
        return !stopping.load(std::memory_order_acquire);
    }

    void work(int index) {
        uint32_t seen = 0;
        uint64_t word = 0;
        while (wait_for_call(seen, word)) {
            seen = call_generation(word);
            if (index >= call_count(word)) continue;
            (*task)(index);
            if (pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard lock(mutex);
                finished.notify_one();
            }
        }
    }

    ~Threads() {
        {
            std::lock_guard lock(mutex);
            stopping.store(true, std::memory_order_release);
        }
        start.notify_all();
        for (std::thread& t : threads) t.join();
    }
};

WorkerPool::WorkerPool() = default;
WorkerPool::~WorkerPool() = default;
WorkerPool::WorkerPool(WorkerPool&&) noexcept = default;
WorkerPool& WorkerPool::operator=(WorkerPool&&) noexcept = default;

void WorkerPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 1) {
        task(0);
        return;
    }
    if (!threads_) threads_ = std::make_unique<Threads>();
    Threads& t = *threads_;
    {
        std::lock_guard lock(t.mutex);
        // pool thread i runs index i + 1
        while (int(t.threads.size()) < count - 1) {
            const int index = int(t.threads.size()) + 1;
            t.threads.emplace_back([&t, index] { t.work(index); });
        }
        t.task = &task;
        t.pending.store(count - 1, std::memory_order_relaxed);
        // the release publishes the task to the threads that see the new word
        const uint32_t next = call_generation(t.call.load(std::memory_order_relaxed)) + 1;
        t.call.store(pack_call(next, count), std::memory_order_release);
    }
    t.start.notify_all();
    task(0);
    auto done = [&] { return t.pending.load(std::memory_order_acquire) == 0; };
    if (!spin_until(done)) {
        std::unique_lock lock(t.mutex);
        t.finished.wait(lock, done);
    }
    t.task = nullptr;
}

IndexRange split_range(int count, int workers, int k) {
    const int q = count / workers;
    const int begin = k * q;
    return {begin, k == workers - 1 ? count : begin + q};
}
