// UTF-8 and UTF-16 through the system's converter.
#include "scenario/utf16.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace {

// Converts text between UTF-8 and UTF-16 with the Windows converter. Each direction calls it
// twice, first to measure the result and then to fill a string of that size. Sizes pass through a
// check first, since the converter takes them as int.
int Length(std::size_t size) {
    // Texts of the program (paths, messages, arguments) are far below this.
    if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long");
    return static_cast<int>(size);
}

}  // namespace

std::wstring Utf16(std::string_view utf8) {
    // The converter treats a size of 0 as an error, so empty text returns early.
    if (utf8.empty()) return {};
    const int size = Length(utf8.size());
    // With an output size of 0 it only returns the length needed.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = Length(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}
