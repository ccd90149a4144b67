// The one error type of a check run: its text is the run's one-line description of what failed.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Thrown wherever a run must end; the text already says where and why, in Japanese.
class CheckError : public std::runtime_error {
public:
    explicit CheckError(const std::string& description,
                        std::optional<std::uint64_t> lineNumber = std::nullopt);
    // The scenario line the failure concerns, for the formats that show it apart from the text.
    std::optional<std::uint64_t> LineNumber() const { return lineNumber; }

private:
    std::optional<std::uint64_t> lineNumber;
};

// "12行目：", the start of the text of a failure tied to line 12.
std::string LinePrefix(std::uint64_t lineNumber);

// A failure tied to one line of the scenario: the text starts with LinePrefix.
[[noreturn]] void FailAtLine(std::uint64_t lineNumber, std::string_view what);
