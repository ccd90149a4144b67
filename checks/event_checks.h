// The event checks: rows without their operands, and variables set but never used.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Rows that assign, add or compare with an empty variable or expression.
void CheckMissingOperand(const ScenarioTables& tables, ReportText& report);
// Variables that some row sets and no row mentions, as far as a plain text search tells.
void CheckUnusedVariables(const ScenarioTables& tables, ReportText& report);
