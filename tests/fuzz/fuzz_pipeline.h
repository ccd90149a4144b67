// The whole check run on bytes in memory, for the fuzz targets: anything but a clean report or a
// CheckError ends the process as a finding.
#pragma once

#include <string_view>

#include "scenario/scenario_reader.h"

// Reads bytes with limits, builds the report and encodes it, and holds the outcome against the
// plain reference build of the report, against the same bytes read in small pieces and against
// the tolerant read of the same bytes.
void RunWholePipeline(std::string_view bytes, const ReadLimits& limits);
