// The check run: read the scenario, build the report, save it, show it; one failure path.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "checks/report.h"
#include "output/desktop.h"
#include "output/report_file_steps.h"

// Checks one scenario file and writes check.txt in the desktop's program folder, replacing any
// earlier one, then starts the desktop's viewer on it; a scenario that is check.txt itself, by
// any name, fails before it is read. report receives the report's text.
// Returns false after a failure, whose FailureMessage (output/failure_text.h, with CR LF) has
// then been given to showFailure once, with the busy pointer already off; an earlier check.txt
// is then left exactly as it was. check.txt is replaced in steps: the system's own, but in tests.
bool RunCheck(const std::filesystem::path& scenarioPath, Desktop& desktop, ReportText& report,
              const std::function<void(const std::string& message)>& showFailure,
              ReplaceSteps& steps = SystemReplaceSteps());
