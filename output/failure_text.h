// What a user reads of a failed run: the heading and the one-line description of the error that
// ended it, with the line it concerns for the formats that show the line apart.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "checks/report.h"

inline constexpr std::string_view kFailureHeading = "チェックに失敗しました。";

// The one-line description of what ended a run, for any exception that reaches the top.
std::string DescribeFailure(const std::exception& error);

// The failure message: kFailureHeading, the line break, the description.
std::string FailureMessage(std::string_view description, std::string_view lineBreak = kLineBreak);

// How a run ended that found nothing because it failed.
struct RunFailure {
    std::string message;                // the one-line description, as the failure message has it
    std::optional<std::uint64_t> line;  // the scenario line it concerns, where there is one
};

// The failure of any exception that reaches the top of a run: DescribeFailure's text, and the
// line of a CheckError raised at a line.
RunFailure DescribeRunFailure(const std::exception& error);

// A failure's description without its own "12行目：", for the formats that show the line apart.
std::string_view WithoutLinePrefix(std::string_view description, std::uint64_t line);
