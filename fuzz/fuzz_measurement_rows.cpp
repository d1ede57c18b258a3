/*
 * Hands every libFuzzer input to the measurement_rows target by way of run_for_libfuzzer.
 */
#include "targets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return morvo::fuzz::run_for_libfuzzer(morvo::fuzz::measurement_rows, data, size);
}
