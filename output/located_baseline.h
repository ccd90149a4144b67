// A baseline: the findings of an earlier run's JSON document, which are not shown again.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "output/located_findings.h"

// How many findings of each section and text a baseline holds. Lines are not kept: a finding
// that moved to another line is still the same finding.
class Baseline {
public:
    void Add(int section, std::string text);
    std::size_t Count(int section, std::string_view text) const;

private:
    std::array<std::map<std::string, std::size_t, std::less<>>, kSectionCount> counts;
};

// The baseline in bytes of a FindingsJson document read from file. Throws CheckError naming the
// file and what is wrong with it when the bytes are no such document.
Baseline ParseBaseline(std::string_view bytes, const std::filesystem::path& file);

// The largest baseline file, in bytes: a larger one fails the run before it fills the memory.
inline constexpr std::size_t kMaxBaselineBytes = std::size_t{1} << 30;

// Reads and parses the baseline file; throws CheckError when it cannot be read or parsed, or
// holds more than maxBytes.
Baseline ReadBaseline(const std::filesystem::path& file, std::size_t maxBytes = kMaxBaselineBytes);

// The findings without those the baseline holds: each finding of the baseline excuses the first
// finding of the same section and text that is still shown, and no more, so a finding that
// appears once more than before is shown. The findings shown are read from the same report.
LocatedFindings LeaveOutBaseline(const LocatedFindings& findings, const Baseline& baseline);
