// Where the command line's report goes, chosen before the scenario is read, and the writes into
// standard output, a device or a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "checks/report.h"
#include "output/report_file.h"

inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Where the report goes.
struct Destination {
    enum Kind {
        kDescriptor,  // standard output or error as the shell opened it, appending or not
        kDevice,      // a device or pipe, written into
        kFile,        // a file, replaced whole
    };
    Kind kind = kDescriptor;
    int descriptor = kStandardOutput;
    std::filesystem::path path;
    // Standard output without -o shows the UTF-8 text; -o always gives check.txt's bytes.
    ReportEncoding encoding = ReportEncoding::kCp932;
};

// The failure message where the standard stream descriptor (kStandardOutput or kStandardError)
// is the scenario file itself: "標準出力がシナリオファイル「S」と同じファイルです。"; none where it
// is not.
std::optional<std::string> StreamOnScenario(int descriptor, const std::filesystem::path& scenario);

// Where the report of scenario goes for -o REPORT, or for none; standardOutputTaken where the
// run writes an output of its own there, so that REPORT may not be standard output too. Decided
// before the scenario is read, so that a report that would land on the scenario or on that
// output, a name that can only be a folder's, a link loop or a link not to be followed fails the
// run before anything is written; throws CheckError then. Standard output itself is held against
// the scenario by StreamOnScenario.
Destination FindDestination(const std::optional<std::filesystem::path>& report,
                            const std::filesystem::path& scenario, bool standardOutputTaken);

// The file that -o names: where its chain of symbolic links ends, even where nothing is there
// yet, so that a link (to a report kept elsewhere, or one left dangling) is never itself
// replaced. Throws CheckError for a loop of links, a link that cannot be read, and a link that
// LinkProtectedFromThisUser would not have followed.
std::filesystem::path FileToReplace(const std::filesystem::path& named);

// Writes the report to its destination; throws CheckError with the reason when it cannot. What
// could not be done once the report was in place is the warning returned.
[[nodiscard]] WriteWarning WriteReport(const Destination& destination, const ReportText& report);

// Writes the report's bytes into an open descriptor such as standard output, piece by piece. In
// CP932 the whole text is checked first, so a character that CP932 lacks fails before any byte is
// written. A write that fails throws CheckError: failureHead followed by the system's reason
// ("レポートを標準出力に書き込めません：" and "ディスクの空き容量が足りません（…）").
void WriteReportToDescriptor(int descriptor, const ReportText& report, ReportEncoding encoding,
                             std::string_view failureHead);

// Writes the report's CP932 bytes into the device or pipe at path (such as /dev/null or a named
// pipe), where there is no file to replace, piece by piece; a character that CP932 lacks fails
// before any byte is written. Throws CheckError with the reason.
void WriteReportIntoDevice(const std::filesystem::path& path, const ReportText& report);

// Writes the located formats' output into standard output. Throws CheckError
// "出力を標準出力に書き込めません：" and the system's reason when it cannot.
void WriteOutput(std::string_view bytes);

// Writes the located formats' output into standard output where a failure cannot be thrown; the
// failure's description, or none.
std::optional<std::string> TryWriteOutput(std::string_view bytes);
