// The phrases of system errors in the words of Windows, and Windows' own texts of its errors.
#include <windows.h>

#include "scenario/os_error_platform.h"
#include "scenario/utf16.h"

extern const char kReadOnlyFileSystemPhrase[] = "読み取り専用のドライブです";

std::optional<std::string> SystemDescription(const std::error_code& error) {
    if (error.category() != std::system_category()) return std::nullopt;
    wchar_t* buffer = nullptr;
    // Language 0: the thread's, then the user's, then the system's language, as Windows tries.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&buffer), 0,
        nullptr);
    if (length == 0 || buffer == nullptr) return std::nullopt;
    std::wstring text(buffer, length);
    LocalFree(buffer);
    // The text ends in a line end, and often in a full stop that the message adds itself.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.' || text.back() == L'\u3002')) {
        text.pop_back();
    }
    // Several lines become one.
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    if (text.empty()) return std::nullopt;
    return Utf8(text);
}

// The C library of Windows sets no error that std::errc does not name.
const char* PlatformPhrase(const std::error_code&) { return nullptr; }
