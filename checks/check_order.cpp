// The order of the run: the title block and the twenty checks, as the report lists them.
#include "checks/check_order.h"

#include "checks/bgm_check.h"
#include "checks/bushou_checks.h"
#include "checks/castle_checks.h"
#include "checks/daimyou_checks.h"
#include "checks/event_checks.h"
#include "checks/missing_tables.h"

namespace {

// Sections 1 to 14: the checks that walk the castles share one walk of the castle table and
// one of the routes, and let go of what they found before the checks after them. The run fails
// where the first of these checks that needs missing rows would fail: without Daimyou lines,
// then without castles (daimyo without a castle), then without routes (the route checks).
void CheckDaimyouAndCastles(const ScenarioTables& tables, ReportText& report) {
    RequireRows(tables.daimyouTable, kNoDaimyouLine);
    RequireRows(tables.shiroTable, kNoShiroLine);
    RequireRows(tables.shiroConnectTable, kNoShiroConnectLine);
    const CastleFindings findings(tables);
    findings.Write(SectionId::kDaimyouWithoutShiro, report);
    CheckSeveralMasters(tables, report);
    CheckSubordinateInFusen(tables, report);
    CheckSubordinateAsMaster(tables, report);
    for (int id = static_cast<int>(SectionId::kTradePortWithoutPartner);
         id <= static_cast<int>(SectionId::kMineAboveMaximum); ++id) {
        findings.Write(static_cast<SectionId>(id), report);
    }
}

}  // namespace

void BuildReport(const ScenarioTables& tables, ReportText& report) {
    AppendTitleBlock(report);
    CheckDaimyouAndCastles(tables, report);
    CheckMoreGunsThanAshigaru(tables, report);
    CheckNegativeAge(tables, report);
    CheckDeathBeforeBirth(tables, report);
    CheckMissingOperand(tables, report);
    CheckUnusedVariables(tables, report);
    CheckBgm(tables, report);
}
