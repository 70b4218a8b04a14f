#include "core/worker_pool.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Pool threads wait for a new generation number; each then runs its index of
// the current task (if it is below the task's count) and reports done.
struct WorkerPool::Threads {
    std::mutex mutex;
    std::condition_variable start;
    std::condition_variable finished;
    std::vector<std::thread> threads;
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    int pending = 0;
    unsigned generation = 0;
    bool stopping = false;

    void work(int index) {
        unsigned seen = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            start.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
            if (index >= count) continue;
            const std::function<void(int)>* current = task;
            lock.unlock();
            (*current)(index);
            lock.lock();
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
        t.count = count;
        t.pending = count - 1;
        ++t.generation;
    }
    t.start.notify_all();
    task(0);
    std::unique_lock lock(t.mutex);
    t.finished.wait(lock, [&] { return t.pending == 0; });
    t.task = nullptr;
}

IndexRange split_range(int count, int workers, int k) {
    const int q = count / workers;
    const int begin = k * q;
    return {begin, k == workers - 1 ? count : begin + q};
}
