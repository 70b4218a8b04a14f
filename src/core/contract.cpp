/*
 * Prints the broken rule and flushes it before aborting, since abort need not flush streams.
 */
#include "core/contract.h"

#include <cstdio>
#include <cstdlib>

void contract_failed(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "%s:%d: contract broken: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}
