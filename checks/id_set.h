// A set of ids for the checks: views into the tables, compared as exact, case-sensitive texts.
#pragma once

#include <string_view>
#include <unordered_set>

// The checks look ids up here instead of walking a table once per row.
using IdSet = std::unordered_set<std::string_view>;
