// Fuzz target: arbitrary bytes as a scenario file, through the reader and all twenty checks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunWholePipeline(std::string_view(reinterpret_cast<const char*>(data), size), ReadLimits{});
    return 0;
}
