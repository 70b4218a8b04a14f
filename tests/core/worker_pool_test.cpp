#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "core/worker_pool.h"

TEST(WorkerPool, RunsEveryIndexOnceAndWaitsForAll) {
    WorkerPool pool;
    for (int count : {1, 5, 16, 3, 16}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        pool.run(count, [&](int k) { runs[size_t(k)].fetch_add(1); });
        for (int k = 0; k < count; ++k) EXPECT_EQ(runs[size_t(k)].load(), 1) << count << " " << k;
    }
}

// Threads a call leaves out may still be waking when the next call starts;
// none of them may run a call's task twice or run an index beyond its count.
TEST(WorkerPool, CallsOfChangingCountsRunEachIndexOnce) {
    WorkerPool pool;
    std::vector<std::atomic<int>> runs(16);
    for (int call = 0; call < 1000; ++call) {
        const int count = (call % 3 == 0) ? 16 : 2 + call % 5;
        for (auto& r : runs) r.store(0);
        pool.run(count, [&](int k) { runs[size_t(k)].fetch_add(1); });
        for (int k = 0; k < 16; ++k)
            ASSERT_EQ(runs[size_t(k)].load(), k < count ? 1 : 0) << call << " " << k;
    }
}
