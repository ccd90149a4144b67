// The scenario shapes of the benchmark, built as tables in memory, and the text that reads back
// into the same tables.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "scenario/scenario_tables.h"

struct BenchShape {
    std::string_view name;     // as given to --shape
    std::string_view summary;  // one line saying what the scenario holds
    // Builds the shape at percent of its full size (100: the sizes the summary gives).
    ScenarioTables (*build)(std::size_t percent);
};

// Every shape, in the order the benchmark runs them. Random values come from fixed seeds, so
// each shape is the same on every run and every platform.
std::span<const BenchShape> BenchShapes();

// ASCII scenario text (so also valid CP932) that ReadScenarioBytes reads into tables equal to
// the given ones. It can only say what a file can: no text of the tables may hold ",", ":", a
// TAB or a double quote, trimmed columns hold no surrounding spaces, message texts are not
// empty, fusenMembers comes in pairs, and the rows of one event stand together.
std::string ScenarioText(const ScenarioTables& tables);
