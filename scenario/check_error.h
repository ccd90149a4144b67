// The one error type of a check run: its text is the run's one-line description of what failed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Thrown wherever a run must end; the text already says where and why, in Japanese.
class CheckError : public std::runtime_error {
public:
    explicit CheckError(const std::string& description);
};

// A failure tied to one line of the scenario: the text starts with "12行目：".
[[noreturn]] void FailAtLine(std::uint64_t lineNumber, std::string_view what);
