// horomine-check: checks one scenario file from the command line and prints or saves the report.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "checks/report.h"
#include "checks/report_file.h"
#include "checks/run_check.h"
#include "scenario/check_error.h"
#include "scenario/scenario_reader.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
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

// Standard output receives the report's UTF-8 text with its CR LF line breaks as they are.
void WriteToStandardOutput(const std::string& bytes) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw CheckError("レポートを標準出力に書き込めません。");
    }
}

// The file that -o replaces: where a symbolic link leads, as cp would write, so that a link such
// as /dev/stdout is never itself replaced.
std::filesystem::path FileToReplace(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target;
}

// -o REPORT: a device or pipe gets the bytes; a file is replaced as check.txt is.
void WriteReportFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ignored;
    if (IsDeviceOrPipe(std::filesystem::status(path, ignored))) {
        WriteIntoDevice(path, bytes);
    } else {
        WriteFileAtomically(FileToReplace(path), bytes);
    }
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
                                         "レポートを標準出力ではなく REPORT に書きます（check.txt "
                                         "と同じ Shift_JIS のバイト列）")
                              ->option_text("REPORT");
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
        std::cerr << "使い方が正しくありません：" << error.what() << '\n'
                  << "使い方は horomine-check --help で表示できます。\n";
        return kFailure;
    }

    try {
        ScenarioTables tables = ReadScenario(ArgumentPath(scenario));
        ReportText report;
        BuildReport(tables, report);
        if (output->count() == 0) {
            WriteToStandardOutput(report.text + std::string(kLineBreak));
        } else {
            WriteReportFile(ArgumentPath(reportFile), EncodeReport(report));
        }
        return report.hasEntryLines ? kFindings : kNoFinding;
    } catch (const std::exception& error) {
        std::cerr << FailureMessage(DescribeFailure(error), "\n") << '\n';
        return kFailure;
    }
}
