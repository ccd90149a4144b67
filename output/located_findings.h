// The two formats that show the located findings to editors and scripts, and how a run that
// found nothing because it failed is told in them.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "checks/findings.h"

// How a run ended that found nothing because it failed.
struct RunFailure {
    std::string message;                // the one-line description, as the failure message has it
    std::optional<std::uint64_t> line;  // the scenario line it concerns, where there is one
};

// The failure of any exception that reaches the top of a run: DescribeFailure's text, and the
// line of a CheckError raised at a line.
RunFailure DescribeRunFailure(const std::exception& error);

// The JSON document of a run that succeeded: the scenario, "findings" or "clean", and the
// twenty sections with their findings. UTF-8 without a BOM, ending in a line break. The
// scenario is shown as failure messages show paths (PathText). The findings' texts move into
// the document, which a run with a great many findings then holds once, not twice.
std::string FindingsJson(const std::filesystem::path& scenario, LocatedFindings findings);
// The JSON document of a failed run: the scenario, "failed" and the failure, no sections.
std::string FailureJson(const std::filesystem::path& scenario, const RunFailure& failure);

// "[N] TITLE: ENTRY", the finding as one message for an editor; the entry's TAB is written as a
// space, so that it reads as one line.
std::string FindingMessage(const LocatedFinding& finding);

// A failure's description without its own "12行目：", for the formats that show the line apart.
std::string_view WithoutLinePrefix(std::string_view description, std::uint64_t line);

// One line per finding, "SCENARIO:LINE: [N] TITLE: ENTRY", each ending in a line feed; the
// entry's TAB is written as a space, so that the line reads as one message.
std::string FindingsGnuLines(const std::filesystem::path& scenario,
                             const LocatedFindings& findings);
// "SCENARIO:LINE: エラー: DESCRIPTION", or without "LINE:" when no line is concerned, ending in a
// line feed. The description leaves out its own "12行目：", which LINE already says.
std::string FailureGnuLine(const std::filesystem::path& scenario, const RunFailure& failure);
