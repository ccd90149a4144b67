// Helpers for the check tests: run one check, or the whole report, on tables and take its
// sections apart.
#pragma once

#include <string>
#include <vector>

#include "checks/report.h"
#include "checks/sections.h"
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

// The twenty sections of the report that BuildReport makes of the tables, each held to the
// heading of its row in kSections. The run fails without daimyo, castles, routes or generals:
// each of the daimyo, route and general tables that a case leaves empty gets one row first
// (daimyo D0, holding no castle; a route from S0 to S0; general B0), so a case reads only the
// sections that do not look at a table it left empty.
class ReportSections {
public:
    explicit ReportSections(ScenarioTables tables);

    // The lines after the section's heading.
    const std::vector<std::string>& operator[](SectionId id) const;

private:
    std::vector<Section> sections;
};

// The lines of a section without findings.
inline const std::vector<std::string> kNone = {"（該当なし）"};
