// Reading the command line's arguments with CLI11.
#include "cli/arguments.h"

#include <iostream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/exit_status.h"
#include "cli/platform.h"
#include "scenario/text.h"

namespace {

// The values of --format, in the order the usage messages list them.
const std::vector<std::pair<std::string, Format>> kFormatNames = {
    {"text", Format::kText},
    {"json", Format::kJson},
    {"gnu", Format::kGnu},
};

std::string FormatName(Format format) {
    for (const auto& [name, value] : kFormatNames) {
        if (value == format) return name;
    }
    throw std::logic_error("a format without a name");
}

}  // namespace

CommandLine::CommandLine()
    : app("カザリオンのシナリオファイルを整合性チェックし、レポートを出力します。",
          "horomine-check") {
    // "/" starts a path, never an option, on Windows as well.
    app.allow_windows_style_options(false);
    app.add_option("SCENARIO", scenario, "チェックするシナリオファイル（Shift_JIS）")
        ->required()
        ->type_name("");
    reportOption = app.add_option("-o,--output", report,
                                  "レポートを REPORT に check.txt と同じ Shift_JIS "
                                  "のバイト列で書きます（- なら標準出力へ）")
                       ->option_text("REPORT");
    app.add_option("--format", format,
                   "標準出力に書く形式：text（レポート、既定）、json（指摘とその行の JSON）、"
                   "gnu（エディタが読む「SCENARIO:行: 指摘」の行）")
        // The name is turned into its format only once it is known to be one of the names
        // (the transform added last runs first), so that no other text, such as a format's
        // number, is taken, and a wrong one is told as "xml not in {text,json,gnu}".
        ->transform(CLI::CheckedTransformer(kFormatNames).description(""))
        ->transform(CLI::IsMember(kFormatNames))
        // The value is a text, as the message of a missing value says.
        ->type_name("TEXT")
        ->option_text("FORMAT");
    baselineOption = app.add_option("--baseline", baseline,
                                    "以前の --format json の出力 FILE にある指摘を表示しません"
                                    "（--format json と gnu のとき）")
                         ->option_text("FILE");
    app.set_help_flag("-h,--help", "この説明を表示して終了します");
    app.set_version_flag("--version", "horomine-check " HOROMINE_VERSION,
                         "バージョンを表示して終了します");
    app.footer("終了コード: 0 該当なし、1 指摘あり、2 チェックに失敗した、または使い方の誤り");
}

Options CommandLine::Read(int argc, char** argv) {
    app.parse(argc, argv);
    Options options;
    options.scenario = ArgumentPath(scenario);
    if (reportOption->count() != 0) options.report = ArgumentPath(report);
    options.format = format;
    if (baselineOption->count() != 0) options.baseline = ArgumentPath(baseline);
    if (options.format == Format::kText) {
        if (options.baseline) {
            throw CLI::ValidationError("--baseline は --format json か --format gnu と使います。",
                                       CLI::ExitCodes::ValidationError);
        }
    } else if (options.report && report == "-") {
        throw CLI::ValidationError("--format " + FormatName(options.format) +
                                       " の出力が標準出力に書かれるので、-o - は使えません。",
                                   CLI::ExitCodes::ValidationError);
    }
    return options;
}

int CommandLine::Exit(const CLI::ParseError& error) const {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(error);
    std::cerr << "使い方が正しくありません：" << EscapeUnprintable(error.what()) << '\n'
              << "使い方は horomine-check --help で表示できます。\n";
    return kFailure;
}
