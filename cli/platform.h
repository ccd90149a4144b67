// What the command line takes from its platform at its start: the console and the arguments.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Sets up standard output and error for the run: on POSIX a reader that went away, or a file size
// limit, makes a write fail instead of ending the process with SIGPIPE or SIGXFSZ; on Windows the
// console shows UTF-8.
void PrepareConsole();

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
