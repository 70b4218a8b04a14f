#pragma once
// Failure injection for the tests: a gate set for one scope, and a scene host
// that counts the "Memory fail." boxes.

#include <cstddef>
#include <string>
#include <utility>

#include "core/failure_hooks.h"
#include "core/scene.h"

// Sets the allocation gate for the scope and clears it after.
class ScopedAllocationGate {
  public:
    explicit ScopedAllocationGate(AllocationGate gate) { set_allocation_gate(std::move(gate)); }
    ~ScopedAllocationGate() { set_allocation_gate({}); }
    ScopedAllocationGate(const ScopedAllocationGate&) = delete;
    ScopedAllocationGate& operator=(const ScopedAllocationGate&) = delete;
};

// Sets the thread start gate for the scope and clears it after.
class ScopedThreadStartGate {
  public:
    explicit ScopedThreadStartGate(ThreadStartGate gate) { set_thread_start_gate(std::move(gate)); }
    ~ScopedThreadStartGate() { set_thread_start_gate({}); }
    ScopedThreadStartGate(const ScopedThreadStartGate&) = delete;
    ScopedThreadStartGate& operator=(const ScopedThreadStartGate&) = delete;
};

// A gate that refuses every allocation of at least `bytes`.
inline AllocationGate refuse_from(std::size_t bytes) {
    return [bytes](std::size_t asked) { return asked < bytes; };
}

struct MemoryFailCounter : SceneHost {
    int memory_fails = 0;
    void message_box(const char* text, bool error_icon) override {
        if (std::string(text) == kMemoryFailMessage && error_icon) ++memory_fails;
    }
    void show_progress(const char*) override {}
    void blank_progress() override {}
};
