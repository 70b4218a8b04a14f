#!/usr/bin/env bash
# Builds and runs every test: the normal build with its unit and whole-program
# tests, the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# the unit tests with the vector routines switched off, and each fuzz target
# for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMENORA_SANITIZE=ON \
      -DLUMENORA_PROGRAM=OFF -DLUMENORA_BENCH=OFF
cmake --build build-sanitize -j "$jobs" --target lumenora_tests
# allocator_may_return_null: a failed allocation returns null, as without the
# sanitizer, so the "Memory fail." paths can be tested instead of aborting
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp ./build-sanitize/lumenora_tests --gtest_brief=1

cmake -S . -B build-scalar -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENORA_SCALAR=ON \
      -DLUMENORA_PROGRAM=OFF -DLUMENORA_BENCH=OFF
cmake --build build-scalar -j "$jobs" --target lumenora_tests
./build-scalar/lumenora_tests --gtest_brief=1

if ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_COMPILER=clang++ -DLUMENORA_FUZZ=ON -DLUMENORA_SANITIZE=ON \
          -DLUMENORA_PROGRAM=OFF -DLUMENORA_BENCH=OFF
    cmake --build build-fuzz -j "$jobs"
    for target in build-fuzz/fuzz/*_fuzz; do
        name=$(basename "$target")
        corpus=$(mktemp -d)
        cp fuzz/seeds/"${name%_fuzz}"/* "$corpus"/ 2>/dev/null || true
        "$target" -max_total_time=20 -rss_limit_mb=2048 "$corpus"
        rm -rf "$corpus"
    done
fi
echo "all tests passed"
