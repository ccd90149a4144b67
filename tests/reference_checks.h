// A plain, literal build of the whole report, walking the tables row by row, to hold the
// production report against.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Appends the title block and the twenty check sections exactly as BuildReport should, with
// nested scans and no index; throws CheckError at the first check that needs rows the tables
// lack.
void ReferenceBuildReport(const ScenarioTables& tables, ReportText& report);
