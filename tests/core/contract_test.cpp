/*
 * Covers both builds of the contract macros: with checks a broken contract prints its place and
 * message and aborts; without them the condition is not even evaluated.
 */
#include <gtest/gtest.h>

#include "core/contract.h"

namespace {

#if LUMENORA_CHECKS

TEST(Contract, BrokenAssertPrintsWhereAndWhatAndAborts) {
    // The child process runs the test binary afresh instead of continuing from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int rows = 3;
    EXPECT_DEATH(LUMENORA_ASSERT(rows < 2, "at most two rows"),
                 "contract_test.cpp:[0-9]+: contract broken: at most two rows \\(rows < 2\\)");
}

TEST(Contract, UnreachablePathAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(LUMENORA_UNREACHABLE("no such case"), "contract broken: no such case");
}

#else

TEST(Contract, ConditionIsNotEvaluatedWithoutChecks) {
    int evaluated = 0;
    LUMENORA_ASSERT(++evaluated == 1, "no side effect");
    EXPECT_EQ(evaluated, 0);
}

#endif

} // namespace
