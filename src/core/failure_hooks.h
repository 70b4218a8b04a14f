#pragma once
// Failure injection for tests. While a gate is set, every allocation whose size
// depends on input or on the screen, and every start of a worker thread, asks
// it first; what it refuses fails as if the memory or the thread could not be
// had. The program never sets a gate, so both calls then only return true.
// Set and clear the gates while no other thread allocates or starts threads.

#include <cstddef>
#include <functional>

// Decides whether an allocation of `bytes` may be tried.
using AllocationGate = std::function<bool(std::size_t bytes)>;
// Decides whether the pool thread of worker `index` may be started.
using ThreadStartGate = std::function<bool(int index)>;

// Replaces the gate; an empty one lets every allocation be tried.
void set_allocation_gate(AllocationGate gate);
// True unless a gate is set and refuses `bytes`.
bool allocation_allowed(std::size_t bytes);

// Replaces the gate; an empty one lets every thread be started.
void set_thread_start_gate(ThreadStartGate gate);
// True unless a gate is set and refuses worker `index`.
bool thread_start_allowed(int index);
