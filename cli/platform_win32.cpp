// The console and the arguments on Windows: the arguments come from the wide command line, and
// paths are made from their UTF-16 text.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "cli/platform.h"
#include "scenario/utf16.h"

void PrepareConsole() {
    // Messages and the report on standard output are UTF-8.
    SetConsoleOutputCP(CP_UTF8);
}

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
