// The platform's part of the text that WriteText writes: the console, and code pages other than
// UTF-8 and CP932.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/platform.h"

// Writes whole UTF-8 characters into the console that descriptor is: none where it is no
// console, else the error of the write that failed, if any.
std::optional<std::error_code> WriteToConsole(int descriptor, std::string_view text);

// The bytes of UTF-8 text in a code page that is neither UTF-8 nor CP932 (a console's on
// Windows, such as 437); a character it lacks is "?".
std::string InOtherCodePage(std::string_view text, CodePage codePage);

// Makes every write of std::cout and std::cerr go through WriteText.
void SendStreamsThroughWriteText();
