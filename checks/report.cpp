// The report: its title block and the layout that every check section follows.
#include "checks/report.h"

#include "checks/bgm_check.h"
#include "checks/bushou_checks.h"
#include "checks/daimyou_checks.h"
#include "checks/event_checks.h"
#include "output/located_findings.h"
#include "checks/route_checks.h"
#include "checks/shiro_value_checks.h"
#include "checks/trade_checks.h"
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

ReportSection::ReportSection(ReportText& report, std::string_view heading)
    : report(report), section(report.located != nullptr ? SectionOfHeading(heading) : 0) {
    Append(report, kLineBreak);
    Append(report, kLineBreak);
    Append(report, heading);
}

void ReportSection::AddEntry(std::string_view entry, std::uint64_t line) {
    AddFixedLine(entry);
    found = true;
    report.hasEntryLines = true;
    Locate(entry, line);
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
    Locate(std::string_view(report.text).substr(entry), line);
}

void ReportSection::Locate(std::string_view entry, std::uint64_t line) {
    if (report.located != nullptr) report.located->Add(section, line, std::string(entry));
}

void ReportSection::AddFixedLine(std::string_view line) {
    Append(report, kLineBreak);
    Append(report, line);
}

void ReportSection::Finish() {
    if (!found) AddFixedLine(kNothingFound);
}

void BuildReport(const ScenarioTables& tables, ReportText& report) {
    AppendTitleBlock(report);
    CheckDaimyouWithoutShiro(tables, report);
    CheckSeveralMasters(tables, report);
    CheckSubordinateInFusen(tables, report);
    CheckSubordinateAsMaster(tables, report);
    CheckTradePortWithoutPartner(tables, report);
    CheckTradeShipsWithoutPort(tables, report);
    CheckRoutes(tables, report);
    CheckSeaBaseWithoutWaterway(tables, report);
    CheckWarshipsWithoutWaterway(tables, report);
    CheckInitialAboveMaximum(tables, report);
    CheckMoreGunsThanAshigaru(tables, report);
    CheckNegativeAge(tables, report);
    CheckDeathBeforeBirth(tables, report);
    CheckMissingOperand(tables, report);
    CheckUnusedVariables(tables, report);
    CheckBgm(tables, report);
}
