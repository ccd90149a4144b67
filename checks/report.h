// The report: its title block and the layout that every check section follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "checks/sections.h"

inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kNothingFound = "（該当なし）";

class LocatedFindings;

// The report under construction: lines separated by CR LF, no line end after the last.
struct ReportText {
    std::string text;
    bool hasEntryLines = false;  // some section has a finding
    // When set, also receives every finding with the scenario line of the row it reports, as a
    // place in text.
    LocatedFindings* located = nullptr;
};

// The 53 asterisks, the tool's title and the 53 asterisks again, as the report's first lines.
void AppendTitleBlock(ReportText& report);

// One check section: an empty line, the heading, then one line per finding, or "（該当なし）"
// when Finish is reached without any.
class ReportSection {
public:
    // Opens the section with its row's heading.
    ReportSection(ReportText& report, SectionId id);
    ReportSection(const ReportSection&) = delete;
    ReportSection& operator=(const ReportSection&) = delete;

    // A finding about the row at the scenario's line: its text goes on a line of its own.
    void AddEntry(std::string_view entry, std::uint64_t line);
    // The common finding of a row: its id, a TAB and its name.
    void AddEntry(std::string_view id, std::string_view name, std::uint64_t line);
    // A fixed line of the section that is no finding, such as a note under the heading.
    void AddFixedLine(std::string_view line);
    void Finish();

private:
    // The entry line that starts at entry in the report's text and ends at its end.
    void Locate(std::size_t entry, std::uint64_t line);

    ReportText& report;
    int number;  // the section's number, under which its findings are collected
    bool found = false;
};
