// The report: its title block and the layout that every check section follows.
#include "checks/report.h"

namespace {

constexpr std::string_view kTitle = "カザリオンシナリオ整合性確認ツール「ほろみねチェッカー」";

}  // namespace

void AppendTitleBlock(ReportText& report) {
    const std::string asterisks(53, '*');
    report.text += asterisks;
    report.text += kLineBreak;
    report.text += kTitle;
    report.text += kLineBreak;
    report.text += asterisks;
}

ReportSection::ReportSection(ReportText& report, std::string_view heading) : report(report) {
    report.text += kLineBreak;
    report.text += kLineBreak;
    report.text += heading;
}

void ReportSection::AddEntry(std::string_view entry) {
    AddFixedLine(entry);
    found = true;
    report.hasEntryLines = true;
}

void ReportSection::AddFixedLine(std::string_view line) {
    report.text += kLineBreak;
    report.text += line;
}

void ReportSection::Finish() {
    if (!found) AddFixedLine(kNothingFound);
}

void BuildReport(const ScenarioTables& /*tables*/, ReportText& report) { AppendTitleBlock(report); }
