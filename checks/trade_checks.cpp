// The trade checks: trade ports without a trade partner, trade ships outside trade ports.
#include "checks/trade_checks.h"

#include "checks/id_set.h"
#include "checks/missing_tables.h"

void CheckTradePortWithoutPartner(const ScenarioTables& tables, ReportText& report) {
    if (!tables.tradingPortList.empty()) RequireRows(tables.shiroTable, kNoShiroLine);
    ReportSection section(report, SectionId::kTradePortWithoutPartner);
    // Without TradingPort entries no castle is examined, whatever its flags say.
    if (!tables.tradingPortList.empty()) {
        const auto ports = IdsOf(tables.tradingPortList);
        for (const ShiroRow& shiro : tables.shiroTable) {
            if (shiro.isTradePort && !ports.Contains(shiro.shiroId)) {
                section.AddEntry(shiro.shiroId, shiro.shiroName, shiro.line);
            }
        }
    }
    section.Finish();
}

void CheckTradeShipsWithoutPort(const ScenarioTables& tables, ReportText& report) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    ReportSection section(report, SectionId::kTradeShipsWithoutPort);
    for (const ShiroRow& shiro : tables.shiroTable) {
        if (!shiro.isTradePort && shiro.tradeShips > 0) {
            section.AddEntry(shiro.shiroId, shiro.shiroName, shiro.line);
        }
    }
    section.Finish();
}
