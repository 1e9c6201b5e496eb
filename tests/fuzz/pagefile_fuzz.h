#pragma once
// Fuzz entry point of the page-file reader alone (see fuzzing.h): the bytes
// read as the lines of their whole decoded text, each Begin line of the input
// is a control read or a block reported as left out, and a page read, printed
// and read again reads back whole.
#include <cstddef>
#include <cstdint>

int fuzzPageFile(const uint8_t* data, size_t size);
