// The castle value checks: sea bases and warships without a waterway, initial values above
// their maximum.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

void CheckSeaBaseWithoutWaterway(const ScenarioTables& tables, ReportText& report);
void CheckWarshipsWithoutWaterway(const ScenarioTables& tables, ReportText& report);
// The four checks of an initial value above its maximum: scale, kokudaka, economy, mine.
void CheckInitialAboveMaximum(const ScenarioTables& tables, ReportText& report);
