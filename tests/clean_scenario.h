// A scenario in which no check finds anything, and its report file, for the tests of the run.
#pragma once

#include <filesystem>
#include <string>

#include "tests/test_support.h"

inline const std::string kCleanScenario =
    ReadFileBytes(std::filesystem::path(TEST_DATA_DIR) / "cli" / "clean.snr");
inline const std::string kCleanReport =
    ReadFileBytes(std::filesystem::path(TEST_DATA_DIR) / "cli" / "clean.expected.report");
