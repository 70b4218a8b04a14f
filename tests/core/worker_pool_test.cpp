#include <atomic>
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
        const ScopedThreadStartGate gate([started](int index) { return index <= started; });
        std::vector<std::atomic<int>> runs(16);
        pool.run(16, [&](int k) { runs[size_t(k)].fetch_add(1); });
        for (int k = 0; k < 16; ++k) EXPECT_EQ(runs[size_t(k)].load(), 1) << started << " " << k;
        EXPECT_TRUE(pool.take_start_failure());
        EXPECT_FALSE(pool.take_start_failure()); // said once
        pool.run(16, [&](int k) { runs[size_t(k)].fetch_add(1); });
        EXPECT_EQ(runs[15].load(), 2);
        EXPECT_FALSE(pool.take_start_failure()); // no second try
    }
}
