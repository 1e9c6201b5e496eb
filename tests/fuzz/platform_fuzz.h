#pragma once
// Fuzz entry points of the platform readers (see fuzzing.h).
#include <cstddef>
#include <cstdint>

int fuzzDbfTable(const uint8_t* data, size_t size);
int fuzzProfileText(const uint8_t* data, size_t size);
int fuzzTextLines(const uint8_t* data, size_t size);
