#pragma once
// Fuzz entry point of the page-file reader alone (see fuzzing.h): a page read,
// printed and read again reads back whole.
#include <cstddef>
#include <cstdint>

int fuzzPageFile(const uint8_t* data, size_t size);
