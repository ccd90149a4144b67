// The one error type of a check run.
#include "scenario/check_error.h"

CheckError::CheckError(const std::string& description) : std::runtime_error(description) {}

void FailAtLine(std::uint64_t lineNumber, std::string_view what) {
    throw CheckError(std::to_string(lineNumber) + "行目：" + std::string(what));
}
