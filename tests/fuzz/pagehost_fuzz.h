#pragma once
// Fuzz entry point of pagehost: a script, or a page file when the bytes start
// with the page header (see fuzzing.h).
#include <cstddef>
#include <cstdint>

int fuzzPagehost(const uint8_t* data, size_t size);
