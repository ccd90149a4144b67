// The BGM check: a BGM line given more than once.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

void CheckBgm(const ScenarioTables& tables, ReportText& report);
