// The check run: read the scenario, build the report, save it, show it; one failure path.
#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "checks/report.h"
#include "output/report_file_steps.h"

inline constexpr std::string_view kFailureHeading = "チェックに失敗しました。";

// What the run needs from the window; the window implements it and tests fake it.
class RunHost {
public:
    virtual ~RunHost() = default;
    // The busy pointer for the whole application, on while the run lasts.
    virtual void SetBusy(bool busy) = 0;
    // The folder that holds the program's executable, where check.txt is written.
    virtual std::filesystem::path ProgramFolder() = 0;
    // Opens the report in the viewer without waiting for it; throws CheckError when it cannot.
    virtual void StartViewer(const std::filesystem::path& reportPath) = 0;
    // Shows the failure message: kFailureHeading, CR LF and the description.
    virtual void ShowFailure(const std::string& message) = 0;
};

// Checks one scenario file and writes check.txt in the program's folder, replacing any earlier
// one. report receives the report's text. Returns false after a failure, which the host has
// been shown; an earlier check.txt is then left exactly as it was.
// check.txt is replaced in steps: the system's own, but in tests.
bool RunCheck(const std::filesystem::path& scenarioPath, RunHost& host, ReportText& report,
              ReplaceSteps& steps = SystemReplaceSteps());

// The one-line description of what ended a run, for any exception that reaches the top.
std::string DescribeFailure(const std::exception& error);

// The failure message: kFailureHeading, the line break, the description.
std::string FailureMessage(std::string_view description, std::string_view lineBreak = kLineBreak);
