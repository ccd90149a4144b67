// The system's Notepad on the report, maximised and focused, not waited for.
#include <windows.h>

#include <string>

#include "output/viewer.h"
#include "scenario/utf16.h"

namespace {

[[noreturn]] void FailToStart() {
    throw ViewerStartError(
        std::filesystem::path(kNotepadProgram),
        std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

}  // namespace

void StartReportViewer(const std::filesystem::path&, const std::filesystem::path& reportPath) {
    // The path as it is, not as messages show it: Notepad must open that very file.
    std::wstring commandLine = Utf16(NotepadCommandLine(Utf8(reportPath.wstring())));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    // Notepad is taken from the system folder, never from the current or the program's folder,
    // where a file of the same name could have been put.
    wchar_t systemFolder[MAX_PATH];
    UINT length = GetSystemDirectoryW(systemFolder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) FailToStart();
    std::wstring program = std::wstring(systemFolder, length) + L"\\" + Utf16(kNotepadProgram);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        FailToStart();
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
