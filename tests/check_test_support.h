// Helpers for the check tests: run one check on tables and take its section apart.
#pragma once

#include <string>
#include <vector>

#include "checks/report.h"
#include "scenario/scenario_tables.h"

using Check = void (*)(const ScenarioTables&, ReportText&);

// One section of the report: its heading and the lines after it.
struct Section {
    std::string heading;
    std::vector<std::string> lines;
    bool operator==(const Section&) const = default;
};

// Every section the check appends to an empty report, in order. Each must open with the
// empty line.
std::vector<Section> SectionsOf(Check check, const ScenarioTables& tables);

// The lines after the heading of the one section the check appends.
std::vector<std::string> SectionLines(Check check, const ScenarioTables& tables);

// The lines of a section without findings.
inline const std::vector<std::string> kNone = {"（該当なし）"};
