// The castle value checks: sea bases and warships without a waterway, initial values above
// their maximum.
#include "checks/shiro_value_checks.h"

#include "checks/castle_checks.h"
#include "checks/missing_tables.h"

namespace {

// Lists the castles of the section that have no waterway; the routes are needed only when some
// castle has to be looked for among them.
void CheckWaterway(const ScenarioTables& tables, ReportText& report, SectionId id) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    const CastleFindings findings(tables, true);
    if (findings.NeedsWaterways(id)) RequireRows(tables.shiroConnectTable, kNoShiroConnectLine);
    findings.Write(id, report);
}

}  // namespace

void CheckSeaBaseWithoutWaterway(const ScenarioTables& tables, ReportText& report) {
    CheckWaterway(tables, report, SectionId::kSeaBaseWithoutWaterway);
}

void CheckWarshipsWithoutWaterway(const ScenarioTables& tables, ReportText& report) {
    CheckWaterway(tables, report, SectionId::kWarshipsWithoutWaterway);
}

void CheckInitialAboveMaximum(const ScenarioTables& tables, ReportText& report) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    const CastleFindings findings(tables, false);
    for (const SectionId id : {SectionId::kScaleAboveMaximum, SectionId::kKokudakaAboveMaximum,
                               SectionId::kEconomyAboveMaximum, SectionId::kMineAboveMaximum}) {
        findings.Write(id, report);
    }
}
