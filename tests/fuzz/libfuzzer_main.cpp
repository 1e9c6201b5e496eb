// libFuzzer program around one entry point (VX_FUZZ_ENTRY, set by vx_add_fuzz_target).
#include <cstddef>
#include <cstdint>

int VX_FUZZ_ENTRY(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return VX_FUZZ_ENTRY(data, size);
}
