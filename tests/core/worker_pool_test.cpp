/*
 * Runs counted tasks on a WorkerPool and checks, with one atomic counter per index, that the
 * indices below the count run once before run returns. Pools are used again after larger and
 * smaller counts, after refused thread starts and after a throwing task, so state left over from
 * one call shows in the next.
 */
#include <atomic>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "core/failure_gate.h"
#include "core/worker_pool.h"

TEST(WorkerPool, RunsEveryIndexOnceAndWaitsForAll) {
    WorkerPool pool;
    for (int count : {1, 5, 16, 3, 16}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        pool.run(count, [&](int k) { runs[size_t(k)].fetch_add(1); });
        for (int k = 0; k < count; ++k) EXPECT_EQ(runs[size_t(k)].load(), 1) << count << " " << k;
    }
}

TEST(WorkerPool, ThreadsThatCannotStartLeaveTheirIndicesToThoseThatDid) {
    for (int started : {0, 2}) {
        WorkerPool pool;
        // The gate is set after the pool is built and still takes effect, since threads start
        // inside run. Indices above started are refused.
        const ScopedThreadStartGate gate([started](int index) { return index <= started; });
        std::vector<std::atomic<int>> runs(16);
        pool.run(16, [&](int k) { runs[size_t(k)].fetch_add(1); });
        for (int k = 0; k < 16; ++k) EXPECT_EQ(runs[size_t(k)].load(), 1) << started << " " << k;
        EXPECT_TRUE(pool.take_start_failure());
        EXPECT_FALSE(pool.take_start_failure()); // said once
        pool.run(16, [&](int k) { runs[size_t(k)].fetch_add(1); });
        // The counters were not reset, so the second run brings them from 1 to 2.
        EXPECT_EQ(runs[15].load(), 2);
        EXPECT_FALSE(pool.take_start_failure()); // no second try
    }
}

TEST(WorkerPool, ATaskThatThrowsIsThrownAgainOnTheCallerAfterTheOthersEnded) {
    WorkerPool pool;
    for (int thrower : {0, 5}) {
        std::vector<std::atomic<int>> runs(8);
        EXPECT_THROW(pool.run(8,
                              [&](int k) {
                                  // Throws before counting, so the thrower's counter stays 0 while
                                  // the other seven must still reach 1.
                                  if (k == thrower) throw std::bad_alloc();
                                  runs[size_t(k)].fetch_add(1);
                              }),
                     std::bad_alloc)
            << thrower;
        for (int k = 0; k < 8; ++k) EXPECT_EQ(runs[size_t(k)].load(), k == thrower ? 0 : 1);
    }
    pool.run(8, [](int) {}); // the pool goes on
}

// Threads a call leaves out may still be waking when the next call starts;
// none of them may run a call's task twice or run an index beyond its count.
TEST(WorkerPool, CallsOfChangingCountsRunEachIndexOnce) {
    WorkerPool pool;
    std::vector<std::atomic<int>> runs(16);
    for (int call = 0; call < 1000; ++call) {
        // Gives 16, 3, 4, 16, 6, 2 for the first six calls, so large calls alternate with small
        // ones.
        const int count = (call % 3 == 0) ? 16 : 2 + call % 5;
        for (auto& r : runs) r.store(0);
        pool.run(count, [&](int k) { runs[size_t(k)].fetch_add(1); });
        for (int k = 0; k < 16; ++k)
            ASSERT_EQ(runs[size_t(k)].load(), k < count ? 1 : 0) << call << " " << k;
    }
}
