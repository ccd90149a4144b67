// Located findings: every entry line of the report with the scenario line of the row it
// reports, collected while the report is built.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "checks/sections.h"

// One entry line of the report. The fixed lines of a section (the "（該当なし）" line, the note
// under the variable-use heading, the line after the route-group finding) are no findings.
struct LocatedFinding {
    int section = 0;         // the section's number, 1 to kSectionCount
    std::uint64_t line = 0;  // the scenario line of the row it reports, counted from 1
    std::string text;        // the entry line exactly as in the report, its TAB kept
    bool operator==(const LocatedFinding&) const = default;
};

// The findings of one run in report order: by section, and within a section in the order its
// check found them, whatever order they are added in.
class LocatedFindings {
public:
    // Throws std::logic_error when section is not a section number.
    void Add(int section, std::uint64_t line, std::string text);
    const std::vector<LocatedFinding>& All() const { return findings; }
    std::span<const LocatedFinding> InSection(int section) const;
    bool HasFindings() const { return !findings.empty(); }
    // Hands the findings over, in report order, and is left empty.
    std::vector<LocatedFinding> Release() { return std::move(findings); }

private:
    std::vector<LocatedFinding> findings;
};
