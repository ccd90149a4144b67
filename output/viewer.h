// Starting the program that shows the report, as a process of its own that is not waited for.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Windows' viewer and its command line: notepad.exe and the report path in double quotes, so
// that a folder with spaces in its name stays one argument.
inline constexpr std::string_view kNotepadProgram = "notepad.exe";
std::string NotepadCommandLine(std::string_view reportPath);

#ifdef _WIN32
// Starts the system's Notepad on the report, maximised and focused. Throws CheckError when it
// cannot start.
void StartNotepad(const std::filesystem::path& reportPath);
#else
// Starts program with arguments, each passed as it is, without a shell, in a session of its
// own, and returns without waiting; no child is left to reap. A program name without "/" is
// looked up in PATH. Throws CheckError when the program cannot be started.
void StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments);
#endif
