// The daimyo relation checks: daimyo without a castle and contradicting vassal ties.
#pragma once

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Daimyo that hold no castle. Fails the run without Daimyou lines, or with daimyo but no castle.
void CheckDaimyouWithoutShiro(const ScenarioTables& tables, ReportText& report);
// Daimyo named as subordinate by two or more tie lines.
void CheckSeveralMasters(const ScenarioTables& tables, ReportText& report);
// Subordinate daimyo that are also in a non-aggression alliance.
void CheckSubordinateInFusen(const ScenarioTables& tables, ReportText& report);
// Subordinate daimyo that are themselves the master of some daimyo.
void CheckSubordinateAsMaster(const ScenarioTables& tables, ReportText& report);
