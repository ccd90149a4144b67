// A seeded generator of small, awkward scenario tables: repeated and near-equal ids, empty tables,
// values at every comparison boundary, and event rows that set, use and mention variables.
#pragma once

#include <cstdint>
#include <string>

#include "scenario/scenario_tables.h"

// The same seed gives the same tables with every standard library.
ScenarioTables GenerateScenario(std::uint32_t seed);

// The CP932 text of the tables of the same seed, a section after another and the event rows in
// their events, with about one line in ten broken in one of the ways a line fails (too few
// fields, bytes that are no CP932, a number or a count out of range, a bad StartYear) or bent
// (a continuation mark, a stray opener or "}").
std::string GenerateScenarioText(std::uint32_t seed);
