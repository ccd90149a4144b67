// Located findings: every entry line of the report with the scenario line of the row it
// reports, collected while the report is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "checks/sections.h"

// One entry line of the report, by its place in the report's text rather than a copy of it: a
// report can be larger than its scenario, and its findings are nearly all of it. The fixed
// lines of a section (the "（該当なし）" line, the note under the variable-use heading, the
// line after the route-group finding) are no findings.
struct LocatedFinding {
    std::uint64_t line = 0;    // the scenario line of the row it reports, counted from 1
    std::size_t offset = 0;    // where the entry line starts in the report's text
    std::uint32_t length = 0;  // its bytes, its TAB kept; no entry line comes near 4 GiB
    std::int32_t section = 0;  // the section's number, 1 to kSectionCount
    bool operator==(const LocatedFinding&) const = default;
};

// The findings of one report in report order: by section, and within a section in the order
// its check found them, whatever order they are added in. Their texts are read from the
// report's text, which must outlive them and keep the bytes of every finding as they are.
class LocatedFindings {
public:
    // In blocks rather than one array, which would be copied as it grows and hold up to twice
    // the findings' size: a report's findings can be millions.
    using List = std::deque<LocatedFinding>;
    // The findings of one section: a plain pair of iterators, which every compiler's library
    // takes (clang 14's concepts refuse std::ranges::subrange over libstdc++ 12's deque).
    struct Range {
        List::const_iterator first;
        List::const_iterator last;
        List::const_iterator begin() const { return first; }
        List::const_iterator end() const { return last; }
        std::size_t size() const { return static_cast<std::size_t>(last - first); }
        bool empty() const { return first == last; }
    };

    // No findings, of an empty text.
    LocatedFindings();
    // The findings of the report whose text is reportText, none yet.
    explicit LocatedFindings(const std::string& reportText) : reportText(&reportText) {}

    // The entry line of length bytes at offset in the report's text. Throws std::logic_error
    // when section is not a section number or the line is not within the text.
    void Add(int section, std::uint64_t line, std::size_t offset, std::size_t length);
    const List& All() const { return findings; }
    Range InSection(int section) const;
    bool HasFindings() const { return !findings.empty(); }

    // The entry line exactly as in the report, its TAB kept.
    std::string_view Text(const LocatedFinding& finding) const {
        return std::string_view(*reportText).substr(finding.offset, finding.length);
    }
    // The report's text that the findings are read from.
    const std::string& Report() const { return *reportText; }

private:
    const std::string* reportText;
    List findings;
};
