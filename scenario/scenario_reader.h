// Reads one scenario file into ScenarioTables, line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/grammar.h"
#include "scenario/line_reader.h"
#include "scenario/read_recorder.h"
#include "scenario/scenario_tables.h"

struct ReadLimits {
    // The largest row count of any table, entry count of a list, and bgmCount.
    std::int32_t maxCount = std::numeric_limits<std::int32_t>::max();
    // The longest line, in bytes as read (LineReader).
    std::size_t maxLineBytes = kMaxLineBytes;
};

// Throws CheckError on anything the file does not allow: there is no partial result.
ScenarioTables ReadScenario(const std::filesystem::path& path, const ReadLimits& limits = {});

// The same for bytes already in memory or any other source.
ScenarioTables ReadScenarioBytes(std::string_view bytes, const ReadLimits& limits = {});
ScenarioTables ReadScenarioFrom(ByteSource& source, const ReadLimits& limits = {});

// A line that could not be read, and the description a strict read's failure would give at it
// ("59行目：…", the CheckError text).
struct LineFailure {
    std::uint64_t line;
    std::string description;
};
struct TolerantRead {
    ScenarioTables tables;
    std::vector<LineFailure> failures;  // in line order
};
// Reads like ReadScenarioFrom, but a line that fails is taken as if it were empty: nothing of it
// is read, no section opens or closes on it, and the next line's continuation test looks at the
// line before it. Failures that concern no line (a read error of the source) still throw. A
// recorder is told of every line as it was read.
TolerantRead ReadScenarioTolerantly(ByteSource& source, const ReadLimits& limits = {},
                                    ReadRecorder* recorder = nullptr);
