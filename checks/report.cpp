// The report: its title block and the layout that every check section follows.
#include "checks/report.h"

#include "checks/bgm_check.h"
#include "checks/bushou_checks.h"
#include "checks/daimyou_checks.h"
#include "checks/event_checks.h"
#include "checks/route_checks.h"
#include "checks/shiro_value_checks.h"
#include "checks/trade_checks.h"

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

void ReportSection::AddEntry(std::string_view id, std::string_view name) {
    std::string entry;
    entry.reserve(id.size() + 1 + name.size());
    entry += id;
    entry += '\t';
    entry += name;
    AddEntry(entry);
}

void ReportSection::AddFixedLine(std::string_view line) {
    report.text += kLineBreak;
    report.text += line;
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
