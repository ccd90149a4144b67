// The order of the run: the title block and the twenty checks, as the report lists them.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Appends the title block and the twenty check sections for the tables, in the report's order.
// Fails the run when a check needs rows the scenario has none of.
void BuildReport(const ScenarioTables& tables, ReportText& report);
