// A seeded generator of small, awkward scenario tables: repeated and near-equal ids, empty tables,
// values at every comparison boundary, and event rows that set, use and mention variables.
#pragma once

#include <cstdint>

#include "scenario/scenario_tables.h"

// The same seed gives the same tables with every standard library.
ScenarioTables GenerateScenario(std::uint32_t seed);
