// The route checks: castles without any route, and route groups that do not hang together.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Appends the two route sections: the castles that are no end of any route, then whether all
// routes form one network, naming the first route's group and the first route outside it when
// they do not. Fails the run without castles or without routes.
void CheckRoutes(const ScenarioTables& tables, ReportText& report);
