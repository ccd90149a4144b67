// Describes an operating system error in Japanese, for failure messages.
#pragma once

#include <string>
#include <system_error>

// "ファイルまたはフォルダーが見つかりません（No such file or directory）": a Japanese phrase for
// common errors and the system's own text in brackets.
std::string DescribeOsError(const std::error_code& error);

// The error_code of errno as it stands now (the C library sets it on every platform).
std::error_code LastOsError();
