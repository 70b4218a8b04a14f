#pragma once
// Contracts: the rules a caller, or the code itself, must keep. They are
// checked where LUMENORA_CHECKS is set (the Debug, sanitizer and scalar test
// builds) and cost nothing in the release program.
//
//   LUMENORA_ASSERT(condition, message)  a rule that must hold at this point
//   LUMENORA_UNREACHABLE(message)        a path, such as a switch case, that
//                                        cannot be taken
//
// A broken rule prints the file, the line, the condition and the message to
// stderr and aborts. Without checks the condition is not evaluated, and an
// unreachable path is one the compiler may assume is never taken.

[[noreturn]] void contract_failed(const char* file, int line, const char* condition,
                                  const char* message);

#if LUMENORA_CHECKS
#define LUMENORA_ASSERT(condition, message)                                                        \
    ((condition) ? void(0) : contract_failed(__FILE__, __LINE__, #condition, message))
#define LUMENORA_UNREACHABLE(message) contract_failed(__FILE__, __LINE__, "unreachable", message)
#else
// sizeof keeps the names in the condition in use without evaluating it
#define LUMENORA_ASSERT(condition, message) void(sizeof(condition))
#define LUMENORA_UNREACHABLE(message) __builtin_unreachable()
#endif
