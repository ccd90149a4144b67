// Describes an operating system error in Japanese, for failure messages.
#pragma once

#include <string>
#include <system_error>

// What went wrong, in Japanese: on Windows the system's own text of a Windows error, in the user's
// language; elsewhere, and for a C library error, a phrase of our own, which every error the C
// library names has ("ファイルまたはフォルダーが見つかりません"), since the C library's texts
// are English. A value that no system names is "システムエラー N".
std::string DescribeOsError(const std::error_code& error);

// The error_code of errno as it stands now (the C library sets it on every platform).
std::error_code LastOsError();
