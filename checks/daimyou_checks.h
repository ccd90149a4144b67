// The daimyo relation checks: vassal ties that contradict other ties or the alliances.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Daimyo named as subordinate by two or more tie lines.
void CheckSeveralMasters(const ScenarioTables& tables, ReportText& report);
// Subordinate daimyo that are also in a non-aggression alliance.
void CheckSubordinateInFusen(const ScenarioTables& tables, ReportText& report);
// Subordinate daimyo that are themselves the master of some daimyo.
void CheckSubordinateAsMaster(const ScenarioTables& tables, ReportText& report);
