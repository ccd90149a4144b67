// The console, the text and the arguments on Windows: text to a console goes as UTF-16, text to a
// file or a pipe in the console's code page with CR LF, the arguments come from the wide command
// line, and paths are made from their UTF-16 text.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <algorithm>

#include "cli/platform.h"
#include "cli/text_output_platform.h"
#include "scenario/utf16.h"

const std::optional<std::string_view> kLineEnd = "\r\n";

namespace {

// The console that descriptor writes into, or null where it is a file, a pipe or nothing.
HANDLE ConsoleOf(int descriptor) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) {
        return nullptr;
    }
    return handle;
}

std::error_code LastError() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

}  // namespace

void PrepareConsole() {
    // The C library's text mode would write each LF as CR LF, and CR LF as CR CR LF; WriteText
    // writes the line ends itself.
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
    SendStreamsThroughWriteText();
}

CodePage DefaultCodePage() {
    // Without a console the function fails and gives 0.
    const UINT console = GetConsoleOutputCP();
    return console != 0 ? console : GetACP();
}

CodePage TagJumpCodePage() { return DefaultCodePage(); }

std::optional<std::error_code> WriteToConsole(int descriptor, std::string_view text) {
    HANDLE console = ConsoleOf(descriptor);
    if (console == nullptr) return std::nullopt;
    std::wstring wide = Utf16(text);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1 << 14));
        DWORD written = 0;
        if (!WriteConsoleW(console, rest.data(), chunk, &written, nullptr)) return LastError();
        if (written == 0) return std::make_error_code(std::errc::io_error);
        rest.remove_prefix(written);
    }
    return std::error_code();
}

std::string InOtherCodePage(std::string_view text, CodePage codePage) {
    const std::wstring wide = Utf16(text);
    if (wide.empty()) return {};
    // No best fit: a character the code page lacks is "?", never a look-alike ("é" as "e").
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int size = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, "?", nullptr);
    if (length == 0) {
        // A code page that takes no flags or no default character (one of the ISO 2022 or
        // UTF-7 kind) converts as it can.
        length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
        return bytes;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, "?", nullptr);
    return bytes;
}

bool AsksForHelp(std::string_view argument) { return argument == "/?"; }

ProgramArguments::ProgramArguments(int argc, char** argv) : count(argc), values(argv) {
    int wideCount = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    // Without the wide command line, the narrow argv is still better than nothing.
    if (wide == nullptr) return;
    // A name with a lone surrogate, which no UTF-8 holds, gets U+FFFD and is then not found.
    for (int i = 0; i < wideCount; ++i) texts.push_back(Utf8(wide[i]));
    LocalFree(wide);
    if (texts.empty()) return;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    count = static_cast<int>(texts.size());
    values = pointers.data();
}

std::filesystem::path ArgumentPath(const std::string& argument) {
    // The library would read the UTF-8 text as one character a byte of the ANSI code page.
    return std::filesystem::path(Utf16(argument));
}
