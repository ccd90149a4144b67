// The general checks: more guns than ashigaru, born after the start year, dead before birth.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Each fails the run when the scenario has no Bushou line.
void CheckMoreGunsThanAshigaru(const ScenarioTables& tables, ReportText& report);
void CheckNegativeAge(const ScenarioTables& tables, ReportText& report);
void CheckDeathBeforeBirth(const ScenarioTables& tables, ReportText& report);
