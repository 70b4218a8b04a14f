/*
 * Two file-local std::function objects, unlocked, hold the gates; each query tests for an empty
 * gate first, because calling an empty std::function throws.
 */
#include "core/failure_hooks.h"

#include <utility>

namespace {
AllocationGate allocation_gate;
ThreadStartGate thread_start_gate;
} // namespace

void set_allocation_gate(AllocationGate gate) {
    allocation_gate = std::move(gate);
}

bool allocation_allowed(std::size_t bytes) {
    return !allocation_gate || allocation_gate(bytes);
}

void set_thread_start_gate(ThreadStartGate gate) {
    thread_start_gate = std::move(gate);
}

bool thread_start_allowed(int index) {
    return !thread_start_gate || thread_start_gate(index);
}
