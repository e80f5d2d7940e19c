#pragma once

#include <cstddef>
#include <cstdint>

// The entry point libFuzzer calls, or the replay driver where there is no libFuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
