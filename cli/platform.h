// What the command line takes from its platform at its start: the console and the arguments.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Sets up standard output and error for the run: on POSIX a reader that went away, or a file size
// limit, makes a write fail instead of ending the process with SIGPIPE or SIGXFSZ; on Windows
// std::cout and std::cerr write as WriteText does where they are a console. The console's code
// pages are never changed, so that what runs after the tool in the same console shows as before.
void PrepareConsole();

// Writes UTF-8 text into standard output or error (descriptor 1 or 2): on Windows a console gets
// it as UTF-16 through WriteConsoleW, which shows it whatever the console's code page; a file, a
// pipe or any other descriptor gets its bytes unchanged, as WriteAll writes bytes that must go as
// they are (the report's CP932). A character split between two calls is written whole with the
// second. The error of the write that failed, if any.
std::error_code WriteText(int descriptor, std::string_view text);

// Whether standard output or error (descriptor 1 or 2) is a console, which takes characters
// rather than bytes: on Windows where it is one, never on POSIX, where a terminal takes bytes.
bool IsConsole(int descriptor);

// The program's arguments as UTF-8 texts, as CLI11 reads them. On POSIX they are argv itself;
// on Windows they are split from the wide command line, since the narrow argv that Windows hands
// over is in the ANSI code page, which cannot hold every file name (on a Japanese system no
// accented Latin letter, elsewhere no Japanese one).
class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);
    int Count() const { return count; }
    char** Values() { return values; }

private:
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    int count = 0;
    char** values = nullptr;
};

// The file an argument of ProgramArguments names.
std::filesystem::path ArgumentPath(const std::string& argument);
