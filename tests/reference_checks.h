// A plain, literal build of the whole report, walking the tables row by row, to hold the
// production report against.
#pragma once

#include <array>
#include <string_view>

#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Appends the title block and the twenty check sections exactly as BuildReport should, with
// nested scans and no index; throws CheckError at the first check that needs rows the tables
// lack.
void ReferenceBuildReport(const ScenarioTables& tables, ReportText& report);

// The twenty headings in the report's order, exactly as the report writes them.
extern const std::array<std::string_view, 20> kReportHeadings;

// The fixed note line under the heading of the variable-use section (section 19).
inline constexpr std::string_view kUnusedVariableNote =
    "　（完全ではないので参考程度にしてください）";
