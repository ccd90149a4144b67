// horomine-check: checks one scenario file from the command line and prints or saves the report.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "checks/check_order.h"
#include "output/located_baseline.h"
#include "output/located_findings.h"
#include "output/report_file.h"
#include "output/run_check.h"
#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "scenario/scenario_reader.h"
#include "scenario/text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

constexpr int kNoFinding = 0;
constexpr int kFindings = 1;
constexpr int kFailure = 2;

#ifdef _WIN32
// The arguments as UTF-8, split from the wide command line: the narrow argv that Windows hands
// over is in the ANSI code page, which cannot hold every file name (on a Japanese system no
// accented Latin letter, elsewhere no Japanese one).
class Utf8Arguments {
public:
    Utf8Arguments() {
        int count = 0;
        wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (wide == nullptr) return;
        for (int i = 0; i < count; ++i) texts.push_back(ToUtf8(wide[i]));
        LocalFree(wide);
        for (std::string& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    bool Valid() const { return !texts.empty(); }
    int Count() const { return static_cast<int>(texts.size()); }
    char** Values() { return pointers.data(); }

private:
    // A name with a lone surrogate, which no UTF-8 holds, gets U+FFFD and is then not found.
    static std::string ToUtf8(const wchar_t* wide) {
        int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (size <= 1) return {};
        std::string text(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
        text.pop_back();
        return text;
    }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};
#endif

// The file an argument names. On Windows the arguments are UTF-8 (Utf8Arguments), which the
// library would read as one character a byte if the text went to the path as it is.
std::filesystem::path ArgumentPath(const std::string& argument) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
#else
    return std::filesystem::path(argument);
#endif
}

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// As many links as Linux follows in one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

[[noreturn]] void FailToWriteReport(const std::filesystem::path& path,
                                    const std::error_code& error) {
    throw CheckError("レポートファイル「" + PathText(path) + "」に書き込めません：" +
                     DescribeOsError(error));
}

// Which file a path or a descriptor is, whatever names lead to it: two names of one file (a hard
// link, a symbolic link, /dev/stdout) give the same identity.
#ifdef _WIN32
struct FileIdentity {
    DWORD volume = 0;
    ULONGLONG index = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> HandleIdentity(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (static_cast<ULONGLONG>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<FileIdentity> identity = HandleIdentity(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> IdentityOf(int descriptor) {
    intptr_t handle = _get_osfhandle(descriptor);
    if (handle == -1) return std::nullopt;
    return HandleIdentity(reinterpret_cast<HANDLE>(handle));
}
#else
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// errno tells why there is none.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<FileIdentity> IdentityOf(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}
#endif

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
    bool utf8 = false;
};

std::string DescriptorName(int descriptor) {
    return descriptor == kStandardError ? "標準エラー出力" : "標準出力";
}

// The file that -o names: where its chain of symbolic links ends, even where nothing is there yet,
// so that a link (to a report kept elsewhere, or one left dangling) is never itself replaced.
std::filesystem::path FileToReplace(const std::filesystem::path& named) {
    std::filesystem::path path = named;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path;
        }
        if (links == kMaxLinks) {
            FailToWriteReport(named,
                              std::make_error_code(std::errc::too_many_symbolic_link_levels));
        }
        std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) FailToWriteReport(named, error);
        // A relative target is relative to the link's folder; an absolute one replaces the path.
        path = path.parent_path() / target;
    }
}

// Decides where the report goes before the scenario is read, so that a report that would land
// on the scenario, or a link loop, fails the run before anything is written.
Destination FindDestination(const std::optional<std::string>& report,
                            const std::filesystem::path& scenario) {
    const std::optional<FileIdentity> scenarioFile = IdentityOf(scenario);
    Destination destination;
    if (!report || *report == "-") {
        destination.utf8 = !report;
        if (scenarioFile && IdentityOf(kStandardOutput) == scenarioFile) {
            throw CheckError("標準出力がシナリオファイル「" + PathText(scenario) +
                             "」と同じファイルです。");
        }
        return destination;
    }
    const std::filesystem::path path = ArgumentPath(*report);
    errno = 0;
    const std::optional<FileIdentity> reportFile = IdentityOf(path);
    if (!reportFile) {
        std::error_code error = LastOsError();
        if (error == std::errc::too_many_symbolic_link_levels) FailToWriteReport(path, error);
    } else {
        if (reportFile == scenarioFile) {
            throw CheckError("レポートファイル「" + PathText(path) + "」はシナリオファイル「" +
                             PathText(scenario) + "」と同じファイルです。");
        }
        // Standard output or error named as a file (/dev/stdout, /proc/self/fd/1, or the file
        // the shell opened for it): writing into the descriptor keeps what the shell's >> or
        // the other writers of that file put there, where replacing the file would lose it.
        for (int descriptor : {kStandardOutput, kStandardError}) {
            if (IdentityOf(descriptor) == reportFile) {
                destination.descriptor = descriptor;
                return destination;
            }
        }
    }
    std::error_code ignored;
    if (IsDeviceOrPipe(std::filesystem::status(path, ignored))) {
        destination.kind = Destination::kDevice;
        destination.path = path;
    } else {
        destination.kind = Destination::kFile;
        destination.path = FileToReplace(path);
    }
    return destination;
}

void WriteReport(const Destination& destination, const ReportText& report) {
    switch (destination.kind) {
        case Destination::kDescriptor:
            // At the descriptor's own position: its end, where it was opened for appending.
            WriteReportToDescriptor(
                destination.descriptor, report,
                destination.utf8 ? ReportEncoding::kUtf8 : ReportEncoding::kCp932,
                "レポートを" + DescriptorName(destination.descriptor) + "に書き込めません：");
            break;
        case Destination::kDevice:
            WriteReportIntoDevice(destination.path, report);
            break;
        case Destination::kFile:
            WriteReportAtomically(destination.path, report);
            break;
    }
}

// How the run's outcome is shown on standard output.
enum class Format {
    kText,  // the report itself
    kJson,  // one JSON document of the findings and their lines
    kGnu,   // a line per finding, "SCENARIO:LINE: [N] TITLE: ENTRY", as editors read them
};

// A wrong use of the options: what is wrong, then where the usage is told.
int UsageError(std::string_view what) {
    std::cerr << "使い方が正しくありません：" << EscapeUnprintable(what) << '\n'
              << "使い方は horomine-check --help で表示できます。\n";
    return kFailure;
}

// The failure message on standard error.
void ShowFailure(std::string_view description) {
    // Escaped again, so that no text of a library's (a path in a filesystem error) can put
    // bytes on standard error that are not UTF-8.
    std::cerr << FailureMessage(EscapeUnprintable(description), "\n") << '\n';
}

// Reads the scenario, builds its report, also collecting the findings into located where that
// is given, and writes the report to destination, if any, which the caller decides before the
// scenario is read. Whether the report has findings.
bool CheckScenario(const std::filesystem::path& scenarioPath,
                   const std::optional<Destination>& destination, LocatedFindings* located) {
    ReportText text;
    text.located = located;
    BuildReport(ReadScenario(scenarioPath), text);
    if (destination) WriteReport(*destination, text);
    return text.hasEntryLines;
}

int RunText(const std::filesystem::path& scenarioPath, const std::optional<std::string>& report) {
    try {
        return CheckScenario(scenarioPath, FindDestination(report, scenarioPath), nullptr)
                   ? kFindings
                   : kNoFinding;
    } catch (const std::exception& error) {
        ShowFailure(DescribeFailure(error));
        return kFailure;
    }
}

// The findings with their lines as JSON or as editor lines on standard output, leaving out
// those of the baseline; REPORT, where given, still receives the whole report. A failed run is
// a JSON document on standard output, or an editor line on standard error.
int RunLocated(Format format, const std::filesystem::path& scenarioPath,
               const std::optional<std::string>& report, const std::optional<Baseline>& baseline) {
    std::string shown;
    int status = kNoFinding;
    try {
        std::optional<Destination> destination;
        if (report) destination = FindDestination(report, scenarioPath);
        LocatedFindings located;
        // The tables and the report are gone before the output is made.
        CheckScenario(scenarioPath, destination, &located);
        if (baseline) located = LeaveOutBaseline(located, *baseline);
        status = located.HasFindings() ? kFindings : kNoFinding;
        shown = format == Format::kJson ? FindingsJson(scenarioPath, std::move(located))
                                        : FindingsGnuLines(scenarioPath, located);
    } catch (const std::exception& error) {
        const RunFailure failure = DescribeRunFailure(error);
        if (format == Format::kGnu) {
            std::string line = FailureGnuLine(scenarioPath, failure);
            line.pop_back();  // its line feed, which is no byte to escape
            std::cerr << EscapeUnprintable(line) << '\n';
            return kFailure;
        }
        shown = FailureJson(scenarioPath, failure);
        status = kFailure;
    }
    try {
        WriteToDescriptor(kStandardOutput, shown,
                          "出力を" + DescriptorName(kStandardOutput) + "に書き込めません：");
    } catch (const std::exception& error) {
        ShowFailure(DescribeFailure(error));
        return kFailure;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Messages and the report on standard output are UTF-8.
    SetConsoleOutputCP(CP_UTF8);
    Utf8Arguments arguments;
    if (arguments.Valid()) {
        argc = arguments.Count();
        argv = arguments.Values();
    }
#else
    // A reader that went away (horomine-check big.snr | head) makes the write fail with EPIPE,
    // which ends the run as a failure with status 2, instead of a signal that ends it silently.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    CLI::App app{"カザリオンのシナリオファイルを整合性チェックし、レポートを出力します。",
                 "horomine-check"};
    // "/" starts a path, never an option, on Windows as well.
    app.allow_windows_style_options(false);
    std::string scenario;
    std::string reportFile;
    app.add_option("SCENARIO", scenario, "チェックするシナリオファイル（Shift_JIS）")
        ->required()
        ->type_name("");
    CLI::Option* output = app.add_option("-o,--output", reportFile,
                                         "レポートを REPORT に check.txt と同じ Shift_JIS "
                                         "のバイト列で書きます（- なら標準出力へ）")
                              ->option_text("REPORT");
    std::string formatName = "text";
    app.add_option("--format", formatName,
                   "標準出力に書く形式：text（レポート、既定）、json（指摘とその行の JSON）、"
                   "gnu（エディタが読む「SCENARIO:行: 指摘」の行）")
        ->check(CLI::IsMember({"text", "json", "gnu"}))
        ->option_text("FORMAT");
    std::string baselineFile;
    CLI::Option* baselineOption =
        app.add_option("--baseline", baselineFile,
                       "以前の --format json の出力 FILE にある指摘を表示しません"
                       "（--format json と gnu のとき）")
            ->option_text("FILE");
    app.set_help_flag("-h,--help", "この説明を表示して終了します");
    app.set_version_flag("--version", "horomine-check " HOROMINE_VERSION,
                         "バージョンを表示して終了します");
    app.footer("終了コード: 0 該当なし、1 指摘あり、2 チェックに失敗した、または使い方の誤り");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }

    const Format format = formatName == "json"  ? Format::kJson
                          : formatName == "gnu" ? Format::kGnu
                                                : Format::kText;
    const std::filesystem::path scenarioPath = ArgumentPath(scenario);
    const std::optional<std::string> report =
        output->count() == 0 ? std::nullopt : std::optional<std::string>(reportFile);
    if (format == Format::kText) {
        if (baselineOption->count() != 0) {
            return UsageError("--baseline は --format json か --format gnu と使います。");
        }
        return RunText(scenarioPath, report);
    }
    if (report == "-") {
        return UsageError("--format " + formatName +
                          " の出力が標準出力に書かれるので、-o - は使えません。");
    }
    std::optional<Baseline> baseline;
    if (baselineOption->count() != 0) {
        try {
            baseline = ReadBaseline(ArgumentPath(baselineFile));
        } catch (const std::exception& error) {
            return UsageError(DescribeFailure(error));
        }
    }
    return RunLocated(format, scenarioPath, report, baseline);
}
