// The route checks: castles without any route, and route groups that do not hang together.
#include "checks/route_checks.h"

#include "checks/castle_checks.h"
#include "checks/missing_tables.h"

void CheckRoutes(const ScenarioTables& tables, ReportText& report) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    RequireRows(tables.shiroConnectTable, kNoShiroConnectLine);
    const CastleFindings findings(tables, true);
    findings.Write(SectionId::kShiroWithoutRoute, report);
    findings.Write(SectionId::kRouteGroups, report);
}
