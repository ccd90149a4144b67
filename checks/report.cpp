// The report: its title block and the layout that every check section follows.
#include "checks/report.h"

#include <exception>
#include <thread>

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

namespace {

// Runs the variable-use check on a thread of its own and keeps its section, or what it threw,
// until the checks before it are done. It costs as much as the other nineteen checks together
// on a scenario of many events, and it only reads the tables, as they do.
class UnusedVariablesAside {
public:
    explicit UnusedVariablesAside(const ScenarioTables& tables)
        : worker([this, &tables] {
              try {
                  CheckUnusedVariables(tables, section);
              } catch (...) {
                  error = std::current_exception();
              }
          }) {}
    // A check before it that fails waits here for the thread.
    ~UnusedVariablesAside() {
        if (worker.joinable()) worker.join();
    }
    UnusedVariablesAside(const UnusedVariablesAside&) = delete;
    UnusedVariablesAside& operator=(const UnusedVariablesAside&) = delete;

    // Appends the section where the check would have appended it, or throws what it threw.
    void AppendTo(ReportText& report) {
        worker.join();
        if (error) std::rethrow_exception(error);
        report.text += section.text;
        report.hasEntryLines = report.hasEntryLines || section.hasEntryLines;
    }

private:
    ReportText section;
    std::exception_ptr error;
    std::thread worker;
};

}  // namespace

void BuildReport(const ScenarioTables& tables, ReportText& report) {
    UnusedVariablesAside unusedVariables(tables);
    AppendTitleBlock(report);
    CheckDaimyouWithoutShiro(tables, report);
    CheckSeveralMasters(tables, report);
    CheckSubordinateInFusen(tables, report);
    CheckSubordinateAsMaster(tables, report);
    CheckTradePortWithoutPartner(tables, report);
    CheckTradeShipsWithoutPort(tables, report);
    SharedRouteEnds routeEnds;
    CheckShiroWithoutRoute(tables, report, routeEnds);
    CheckRouteGroups(tables, report, routeEnds);
    CheckSeaBaseWithoutWaterway(tables, report);
    CheckWarshipsWithoutWaterway(tables, report);
    CheckInitialAboveMaximum(tables, report);
    CheckMoreGunsThanAshigaru(tables, report);
    CheckNegativeAge(tables, report);
    CheckDeathBeforeBirth(tables, report);
    CheckMissingOperand(tables, report);
    unusedVariables.AppendTo(report);
    CheckBgm(tables, report);
}
