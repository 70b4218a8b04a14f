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
