// The route checks: castles without any route, and route groups that do not hang together.
#pragma once

#include <string>
#include <string_view>

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Castles that are no end of any route. Fails the run with castles but no route.
void CheckShiroWithoutRoute(const ScenarioTables& tables, ReportText& report);
// Whether all routes form one network; names the first route's group and the first route
// outside it when they do not.
void CheckRouteGroups(const ScenarioTables& tables, ReportText& report);

// The name of the first castle with the id; empty when no castle has it.
std::string_view FindShiroName(const ShiroTable& shiroTable, std::string_view shiroId);
