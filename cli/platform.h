// What the command line takes from its platform: the console, the text it writes into standard
// output and error, and the arguments.
#pragma once

#include <filesystem>
#include <string>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

// A code page, by the number that Windows gives it.
using CodePage = unsigned int;
inline constexpr CodePage kUtf8CodePage = 65001;
inline constexpr CodePage kCp932CodePage = 932;

// Sets up standard output and error for the run: on POSIX a reader that went away, or a file size
// limit, makes a write fail instead of ending the process with SIGPIPE or SIGXFSZ; on Windows the
// C library's descriptors are binary, so that it adds no CR of its own. Every write of std::cout
// and std::cerr goes through WriteText from then on. The console's code pages are never changed,
// so that what runs after the tool in the same console shows as before.
void PrepareConsole();

// The code page of text where --encoding names none: on Windows the console's output code page
// where the program has a console (932 on a Japanese Windows, 65001 after chcp 65001), else the
// ANSI code page, as the programs that read a console program's output take it; UTF-8 on POSIX.
CodePage DefaultCodePage();

// The code page of tag jump lines where --encoding names none: the one the editors that read them
// take. CP932 on POSIX, where the system's own is UTF-8; DefaultCodePage() on Windows, which is
// CP932 on a Japanese Windows.
CodePage TagJumpCodePage();

// The code page of what WriteText writes into standard output or error (descriptor 1 or 2) from
// now on; DefaultCodePage() until it is set.
void SetCodePage(int descriptor, CodePage codePage);

// Writes UTF-8 text into standard output or error (descriptor 1 or 2). On Windows a console gets
// it as UTF-16 through WriteConsoleW, which shows it whatever the console's code page; a file, a
// pipe or any other descriptor gets it in the descriptor's code page (SetCodePage), a character
// that the code page lacks as "?". On Windows each line end (CR LF, a lone CR or a lone LF) is
// written as kLineEnd, so that everything the program writes has one line end. A character split
// between two calls is written whole with the second. The error of the write that failed, if any.
std::error_code WriteText(int descriptor, std::string_view text);

// The line end that WriteText writes for every line end of its text: CR LF on Windows, as its
// programs read text. None on POSIX, where the text keeps its own: its lines end in LF, the
// report's in CR LF, as check.txt has them.
extern const std::optional<std::string_view> kLineEnd;

// Whether an argument asks for the help by the platform's own switch: "/?" on Windows, where no
// file name can hold "?"; none on POSIX, where "/?" is a file's name.
bool AsksForHelp(std::string_view argument);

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
