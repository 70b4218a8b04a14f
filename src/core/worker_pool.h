#pragma once
// The one way the program runs work on several threads: start n workers with
// indices 0..n-1, each runs its task to the end, the caller waits for all.
// The threads persist between calls so that a frame's several calls cost a
// wake-up each, not a thread creation.

#include <functional>
#include <memory>

inline constexpr const char* kThreadStartFailMessage =
    "Not every worker thread could be started: the work runs on fewer.";

class WorkerPool {
  public:
    WorkerPool();
    ~WorkerPool();
    WorkerPool(WorkerPool&&) noexcept;
    WorkerPool& operator=(WorkerPool&&) noexcept;

    // Runs task(k) for every k in 0..count-1 and returns when all have ended.
    // Worker 0 runs on the calling thread; the others on pool threads, created
    // on first need. When a thread cannot be started, no more are tried and
    // the threads there are (or the caller alone) run every index between
    // them, each thread its indices in increasing order. count <= 1 runs
    // task(0) on the caller only. A task that throws (a std::bad_alloc, say)
    // ends its thread's share; once every thread is done, the first exception
    // is thrown again on the caller. Not to be called from inside a task.
    void run(int count, const std::function<void(int)>& task);

    // True once after a thread could not be started, so that the caller can
    // say so one time.
    bool take_start_failure();

  private:
    struct Threads;
    void start_threads(int wanted);
    std::unique_ptr<Threads> threads_;
    bool start_failure_pending_ = false;
};

// The range [begin, end) of worker k when `count` items are split over
// `workers`: q = count / workers items each, the last worker also takes the
// remaining count % workers.
struct IndexRange {
    int begin, end;
};
IndexRange split_range(int count, int workers, int k);
