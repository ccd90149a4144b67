// UTF-8 and the UTF-16 that every Windows call takes, converted both ways. Windows only.
#pragma once

#include <string>
#include <string_view>

// The UTF-16 of UTF-8 text; a byte that is no UTF-8 becomes U+FFFD.
std::wstring Utf16(std::string_view utf8);
// The UTF-8 of UTF-16 text; a lone surrogate, which no UTF-8 holds, becomes U+FFFD.
std::string Utf8(std::wstring_view utf16);
