// The report: its title block and the layout that every check section follows.
#include "checks/report.h"

#include "checks/findings.h"
#include "scenario/move_to_larger.h"

namespace {

constexpr std::string_view kTitle = "カザリオンシナリオ整合性確認ツール「ほろみねチェッカー」";

// Appends piece to the report, which can be larger than its scenario: it grows without being
// held twice (MakeRoom).
void Append(ReportText& report, std::string_view piece) {
    MakeRoom(report.text, piece.size());
    report.text += piece;
}

}  // namespace

void AppendTitleBlock(ReportText& report) {
    const std::string asterisks(53, '*');
    Append(report, asterisks);
    Append(report, kLineBreak);
    Append(report, kTitle);
    Append(report, kLineBreak);
    Append(report, asterisks);
}

ReportSection::ReportSection(ReportText& report, SectionId id)
    : report(report), number(SectionOf(id).number) {
    Append(report, kLineBreak);
    Append(report, kLineBreak);
    Append(report, SectionOf(id).heading);
}

void ReportSection::AddEntry(std::string_view entry, std::uint64_t line) {
    AddFixedLine(entry);
    found = true;
    report.hasEntryLines = true;
    Locate(report.text.size() - entry.size(), line);
}

void ReportSection::AddEntry(std::string_view id, std::string_view name, std::uint64_t line) {
    // Straight into the report: a name can be as long as a line.
    Append(report, kLineBreak);
    const std::size_t entry = report.text.size();
    Append(report, id);
    Append(report, "\t");
    Append(report, name);
    found = true;
    report.hasEntryLines = true;
    Locate(entry, line);
}

void ReportSection::Locate(std::size_t entry, std::uint64_t line) {
    if (report.located != nullptr) {
        report.located->Add(number, line, entry, report.text.size() - entry);
    }
}

void ReportSection::AddFixedLine(std::string_view line) {
    Append(report, kLineBreak);
    Append(report, line);
}

void ReportSection::Finish() {
    if (!found) AddFixedLine(kNothingFound);
}
