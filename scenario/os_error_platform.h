// The phrases of system errors whose words differ between the platforms.
#pragma once

#include <optional>
#include <string>
#include <system_error>

// A file system mounted read-only, as the platform's users call it: a drive on Windows.
extern const char kReadOnlyFileSystemPhrase[];

// The system's own description of error in the user's language, where the platform has one: on
// Windows the text of a Windows error (FormatMessageW), without its final full stop; none for
// a C library error, nor on POSIX, whose texts are English.
std::optional<std::string> SystemDescription(const std::error_code& error);

// The phrase of a C library error of the platform's own, which std::errc does not name (on
// Linux: EDQUOT, ESTALE and the errors only Linux has), or null.
const char* PlatformPhrase(const std::error_code& error);
