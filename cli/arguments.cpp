// Reading the command line's arguments with CLI11.
#include "cli/arguments.h"

#include <iostream>
#include <memory>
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
    {"tagjump", Format::kTagJump},
};

// The values of --encoding.
const std::vector<std::pair<std::string, CodePage>> kEncodingNames = {
    {"cp932", kCp932CodePage},
    {"utf-8", kUtf8CodePage},
};

// A wrong use that our own checks find, told as it is.
class UsageError : public CLI::ParseError {
public:
    explicit UsageError(std::string message)
        : CLI::ParseError("UsageError", std::move(message), CLI::ExitCodes::ValidationError) {}
};

// The names of a table of values, for a message: "text、json、gnu".
template <typename Value>
std::string NameList(const std::vector<std::pair<std::string, Value>>& names) {
    std::string list;
    for (const auto& [name, value] : names) {
        if (!list.empty()) list += "、";
        list += name;
    }
    return list;
}

// The value named by the text of option (letter for letter: no other case, no number).
template <typename Value>
Value Named(const std::vector<std::pair<std::string, Value>>& names, std::string_view option,
            const std::string& text) {
    for (const auto& [name, value] : names) {
        if (name == text) return value;
    }
    throw UsageError(std::string(option) + " に「" + text + "」は使えません（" + NameList(names) +
                     " のどれかです）。");
}

template <typename Value>
std::string NameOf(const std::vector<std::pair<std::string, Value>>& names, Value value) {
    for (const auto& [name, named] : names) {
        if (named == value) return name;
    }
    throw std::logic_error("a value without a name");
}

// The option whose name CLI11 put at the head of error's text ("--output: ..."), or none.
const CLI::Option* OptionOfError(const CLI::App& app, const CLI::Error& error) {
    const std::string_view text = error.what();
    for (const CLI::Option* option : app.get_options()) {
        const std::string& name = option->get_name();
        if (text.starts_with(name) && text.substr(name.size()).starts_with(":")) return option;
    }
    return nullptr;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty()) joined += ' ';
        joined += text;
    }
    return joined;
}

// CLI11's help with its left column padded to the columns a terminal shows rather than to bytes,
// so that a line with a Japanese label ("必須", two columns a character, three bytes) has its
// description where the others have theirs.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool positional) const override {
        std::string line = "  " + make_option_name(option, positional) + make_option_opts(option);
        const std::size_t column = get_column_width();
        const std::size_t width = ShownWidth(line);
        line += width < column ? std::string(column - width, ' ') : "\n" + std::string(column, ' ');
        return line + make_option_desc(option) + "\n";
    }

private:
    // An ASCII character takes one column, any other two, as the labels and names here do.
    static std::size_t ShownWidth(std::string_view text) {
        std::size_t width = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0) != 0x80) width += byte < 0x80 ? 1 : 2;
        }
        return width;
    }
};

// The usage error as the failure message of CLI11 shows it: the heading, the error, the hint.
std::string UsageFailure(const CLI::App* app, const CLI::Error& error) {
    return "使い方が正しくありません：" + EscapeUnprintable(UsageErrorText(*app, error)) +
           "\n使い方は horomine-check --help で表示できます。\n";
}

}  // namespace

std::string UsageErrorText(const CLI::App& app, const CLI::Error& error) {
    if (dynamic_cast<const UsageError*>(&error) != nullptr) return error.what();
    // An argument that is no option of ours ("-x", "-?") is what is wrong, also where it leaves
    // SCENARIO missing.
    const bool unknown = !app.remaining().empty();
    if (unknown && (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr ||
                    dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr)) {
        return "次の引数は使えません：" + Joined(app.remaining());
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        std::vector<std::string> missing;
        for (const CLI::Option* option : app.get_options()) {
            if (option->get_required() && option->count() == 0) {
                missing.push_back(option->get_name());
            }
        }
        if (!missing.empty()) return Joined(missing) + " を指定してください。";
    }
    if (const CLI::Option* option = OptionOfError(app, error)) {
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
            // Given twice, or given last without its value.
            return option->count() > 1 ? option->get_name() + " は一度だけ指定できます。"
                                       : option->get_name() + " の値がありません。";
        }
        return option->get_name() + " の指定が正しくありません。";
    }
    return "引数を読み取れません。";
}

CommandLine::CommandLine()
    : app("カザリオンのシナリオファイルを整合性チェックし、レポートを出力します。",
          "horomine-check") {
    // "/" starts a path, never an option, on Windows as well.
    app.allow_windows_style_options(false);
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->label("Usage", "使い方");
    app.get_formatter()->label("OPTIONS", "オプション");
    app.get_formatter()->label("Positionals", "引数");
    app.get_formatter()->label("REQUIRED", "必須");
    app.option_defaults()->group("オプション");
    app.failure_message(UsageFailure);
    app.add_option("SCENARIO", scenario, "チェックするシナリオファイル（Shift_JIS）")
        ->required()
        ->type_name("");
    reportOption = app.add_option("-o,--output", report,
                                  "レポートを REPORT に check.txt と同じ Shift_JIS "
                                  "のバイト列で書きます（- なら標準出力へ）")
                       ->option_text("REPORT");
    formatOption =
        app.add_option("--format", format,
                       "標準出力に書く形式：text（レポート、既定）、json（指摘とその行の "
                       "JSON）、gnu（エディタが読む「SCENARIO:行: 指摘」の行）、tagjump"
                       "（サクラエディタや秀丸エディタのタグジャンプが読む「フルパス(行): "
                       "指摘」の行）")
            ->option_text("FORMAT");
    encodingOption = app.add_option("--encoding", encoding,
                                    "ファイルやパイプに書く文字コード：cp932 か utf-8（既定は"
                                    " Windows ではコンソールのコードページ、ほかでは utf-8 で"
                                    "、tagjump は cp932）")
                         ->option_text("ENCODING");
    baselineOption = app.add_option("--baseline", baseline,
                                    "以前の --format json の出力 FILE にある指摘を表示しません"
                                    "（--format json、gnu、tagjump のとき）")
                         ->option_text("FILE");
    idsOption = app.add_flag("--ids", ids,
                             "どの行も定義していない ID と、前の行と同じ ID を定義している行も"
                             "示します（--format json、gnu、tagjump のとき）");
    app.set_help_flag("-h,--help", "この説明を表示して終了します");
    app.set_version_flag("--version", "horomine-check " HOROMINE_VERSION,
                         "バージョンを表示して終了します");
    app.footer("終了コード: 0 該当なし、1 指摘あり、2 チェックに失敗した、または使い方の誤り");
}

Options CommandLine::Read(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    // The platform's own help switch is asked for as the help itself.
    char help[] = "--help";
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (AsksForHelp(arguments[i])) arguments[i] = help;
    }
    app.parse(argc, arguments.data());
    Options options;
    options.scenario = ArgumentPath(scenario);
    if (reportOption->count() != 0) options.report = ArgumentPath(report);
    if (formatOption->count() != 0) options.format = Named(kFormatNames, "--format", format);
    if (encodingOption->count() != 0) {
        options.codePage = Named(kEncodingNames, "--encoding", encoding);
        if (options.format == Format::kJson) {
            throw UsageError(
                "--encoding は --format json と使えません（JSON はいつも UTF-8 です）。");
        }
    } else {
        options.codePage =
            options.format == Format::kTagJump ? TagJumpCodePage() : DefaultCodePage();
    }
    if (baselineOption->count() != 0) options.baseline = ArgumentPath(baseline);
    options.ids = ids;
    if (options.format == Format::kText) {
        if (options.baseline) {
            throw UsageError("--baseline は --format json、gnu、tagjump のどれかと使います。");
        }
        if (options.ids) {
            throw UsageError("--ids は --format json、gnu、tagjump のどれかと使います。");
        }
    } else if (options.report && report == "-") {
        throw UsageError("--format " + NameOf(kFormatNames, options.format) +
                         " の出力が標準出力に書かれるので、-o - は使えません。");
    }
    return options;
}

int CommandLine::Exit(const CLI::ParseError& error) const {
    const int status = app.exit(error);
    return status == static_cast<int>(CLI::ExitCodes::Success) ? status : kFailure;
}
