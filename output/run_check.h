// The check run: read the scenario, build the report, save it, show it; one failure path.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "checks/report.h"
#include "output/desktop.h"
#include "output/report_file_steps.h"

inline constexpr std::string_view kFailureHeading = "チェックに失敗しました。";

// Checks one scenario file and writes check.txt in the desktop's program folder, replacing any
// earlier one, then starts the desktop's viewer on it. report receives the report's text.
// Returns false after a failure, whose message (kFailureHeading, CR LF and the description) has
// then been given to showFailure once, with the busy pointer already off; an earlier check.txt
// is then left exactly as it was. check.txt is replaced in steps: the system's own, but in tests.
bool RunCheck(const std::filesystem::path& scenarioPath, Desktop& desktop, ReportText& report,
              const std::function<void(const std::string& message)>& showFailure,
              ReplaceSteps& steps = SystemReplaceSteps());

// The one-line description of what ended a run, for any exception that reaches the top.
std::string DescribeFailure(const std::exception& error);

// The failure message: kFailureHeading, the line break, the description.
std::string FailureMessage(std::string_view description, std::string_view lineBreak = kLineBreak);
