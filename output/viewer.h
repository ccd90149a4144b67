// Showing the report in the platform's viewer, as a process of its own that is not waited for.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "scenario/check_error.h"

// The report viewer of systems without Notepad, installed beside the program.
inline constexpr std::string_view kReportViewerProgram = "horomine-report-viewer";

// Windows' viewer and its command line: notepad.exe and the report path in double quotes, so
// that a folder with spaces in its name stays one argument.
inline constexpr std::string_view kNotepadProgram = "notepad.exe";
std::string NotepadCommandLine(std::string_view reportPath);

// Opens the report maximised without waiting for the viewer: the system's Notepad on Windows,
// kReportViewerProgram in programFolder elsewhere. Either is started by its full path, without a
// shell, with the report path as one argument whatever characters it holds. Throws CheckError
// when the viewer cannot be started.
void StartReportViewer(const std::filesystem::path& programFolder,
                       const std::filesystem::path& reportPath);

// The error of a viewer that cannot be started, with the system's reason; each platform's start
// throws it.
CheckError ViewerStartError(const std::filesystem::path& program, const std::error_code& error);
