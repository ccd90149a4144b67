// The trade checks: trade ports without a trade partner, trade ships outside trade ports.
#include "checks/trade_checks.h"

#include "checks/castle_checks.h"
#include "checks/missing_tables.h"

void CheckTradePortWithoutPartner(const ScenarioTables& tables, ReportText& report) {
    if (!tables.tradingPortList.empty()) RequireRows(tables.shiroTable, kNoShiroLine);
    CastleFindings(tables, false).Write(SectionId::kTradePortWithoutPartner, report);
}

void CheckTradeShipsWithoutPort(const ScenarioTables& tables, ReportText& report) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    CastleFindings(tables, false).Write(SectionId::kTradeShipsWithoutPort, report);
}
