// The trade checks: trade ports without a trade partner, trade ships outside trade ports.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Trade ports whose id has no TradingPort entry; nothing is examined without entries.
void CheckTradePortWithoutPartner(const ScenarioTables& tables, ReportText& report);
// Castles that are no trade port but have trade ships.
void CheckTradeShipsWithoutPort(const ScenarioTables& tables, ReportText& report);
