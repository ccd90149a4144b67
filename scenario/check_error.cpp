// The one error type of a check run.
#include "scenario/check_error.h"

CheckError::CheckError(const std::string& description, std::optional<std::uint64_t> lineNumber)
    : std::runtime_error(description), lineNumber(lineNumber) {}

// For example, 12 gives "12行目：".
std::string LinePrefix(std::uint64_t lineNumber) { return std::to_string(lineNumber) + "行目："; }

// Never returns: the line goes into the message for the reader and into the error as a number of
// its own.
void FailAtLine(std::uint64_t lineNumber, std::string_view what) {
    throw CheckError(LinePrefix(lineNumber) + std::string(what), lineNumber);
}
