// What a user reads of a failed run.
#include "output/failure_text.h"

#include <new>

#include "scenario/check_error.h"

// Sorts the exception that ended a run by its dynamic type: a CheckError's text is shown as it
// stands, while an unforeseen error's what() is wrapped in a sentence.
std::string DescribeFailure(const std::exception& error) {
    if (dynamic_cast<const CheckError*>(&error) != nullptr) return error.what();
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return "メモリが足りません。";
    }
    return std::string("予期しないエラーが起きました（") + error.what() + "）。";
}

std::string FailureMessage(std::string_view description, std::string_view lineBreak) {
    std::string message(kFailureHeading);
    message += lineBreak;
    message += description;
    return message;
}

RunFailure DescribeRunFailure(const std::exception& error) {
    RunFailure failure{DescribeFailure(error), std::nullopt};
    if (const auto* checkError = dynamic_cast<const CheckError*>(&error)) {
        failure.line = checkError->LineNumber();
    }
    return failure;
}

// The result is a view into description's own storage, which must outlive it; a description that
// does not start with this line's prefix comes back unchanged.
std::string_view WithoutLinePrefix(std::string_view description, std::uint64_t line) {
    const std::string prefix = LinePrefix(line);
    if (description.starts_with(prefix)) description.remove_prefix(prefix.size());
    return description;
}
