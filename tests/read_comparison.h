// The strict and the tolerant read held together: a tolerant read is a strict read of the same
// bytes with its failed lines emptied, and its first failure is the strict read's failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenario/scenario_reader.h"

// What differs between two reads' tables, rows and their lines included; empty when nothing.
std::string TablesDifference(const ScenarioTables& expected, const ScenarioTables& actual);

// bytes with each failed line's bytes replaced by one space and every line end kept: a blank
// line, which the reader ignores as it would an empty one, so that the lines keep their numbers
// (an empty line between a CR and a LF would join the two into one line end).
std::string WithLinesBlanked(std::string_view bytes, const std::vector<LineFailure>& failures);

// Reads bytes both ways; says how they disagree, or is empty when they agree.
std::string ModesDifference(std::string_view bytes, const ReadLimits& limits = {});
