#pragma once
// Fuzz entry points and the bounded mutation run the tests use.
//
// Pattern: a reader gets an entry point at global scope,
//     int fuzzSomething(const uint8_t* data, size_t size);   // returns 0
// that feeds the bytes to the reader and checks its promises with VX_FUZZ_CHECK.
// A test runs it with vxfuzz::runMutated over a few seeds; CMake's
// vx_add_fuzz_target(NAME fuzz_x ENTRY fuzzSomething LIBS ...) builds the same
// entry point as a libFuzzer program when VX_BUILD_FUZZERS=ON (clang):
//     CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVX_BUILD_FUZZERS=ON
//     cmake --build build-fuzz --target fuzz_dbf_table && build-fuzz/bin/fuzz_dbf_table -max_total_time=600

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

// A broken promise ends the process, as a crash would: libFuzzer keeps the input.
#define VX_FUZZ_CHECK(condition)                                                        \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                     \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

namespace vxfuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

inline int call(Entry entry, const QByteArray& bytes)
{
    return entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

// One to four random edits of `input`: bit flips, odd bytes, inserts, cuts,
// repeats, truncation, splices with another seed, extreme 16/32-bit numbers.
QByteArray mutate(const QByteArray& input, const std::vector<QByteArray>& seeds, std::mt19937& random);

// Runs the entry on every seed, then on `count` mutated inputs; the same
// `randomSeed` gives the same inputs on every run.
void runMutated(Entry entry, const std::vector<QByteArray>& seeds, int count, std::uint32_t randomSeed = 1);

} // namespace vxfuzz
