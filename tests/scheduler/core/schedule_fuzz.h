#pragma once
// Fuzz entry points of the schedule file readers (see tests/fuzz/fuzzing.h).
#include <cstddef>
#include <cstdint>

// The bytes as every schedule file layout; each reading is written back and
// must read the same again.
int fuzzScheduleLayouts(const uint8_t* data, size_t size);
