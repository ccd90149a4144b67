// The phrases of system errors in the words of Linux and other POSIX systems.
#include "scenario/os_error_platform.h"

extern const char kReadOnlyFileSystemPhrase[] = "読み取り専用のファイルシステムです";

std::optional<std::string> SystemDescription(const std::error_code&) { return std::nullopt; }
