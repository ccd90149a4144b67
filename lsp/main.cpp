// horomine-lsp: the language server, over standard input and output.
#include <iostream>
#include <string_view>

#include "cli/platform.h"
#include "lsp/message_loop.h"
#include "lsp/standard_streams.h"

namespace {

constexpr std::string_view kVersion = "horomine-lsp " HOROMINE_VERSION "\n";

constexpr std::string_view kHelp =
    "カザリオンのシナリオファイルを調べて、指摘をエディタに示す言語サーバー（Language Server "
    "Protocol）です。\n"
    "エディタが起動し、標準入力と標準出力でエディタと話します。\n"
    "\n"
    "使い方: horomine-lsp [--help | --version]\n"
    "  -h,--help    この説明を表示して終了します\n"
    "  --version    バージョンを表示して終了します\n"
    "\n"
    "ほかの引数（エディタが付ける --stdio など）は使いません。\n";

// The text that an argument asks for in place of serving: the version or the help; none for any
// other argument.
std::string_view RequestedText(std::string_view argument) {
    if (argument == "--version") return kVersion;
    if (argument == "--help" || argument == "-h" || AsksForHelp(argument)) return kHelp;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // An editor starts the server with arguments of its own (--stdio), which change nothing.
    for (int i = 1; i < argc; ++i) {
        const std::string_view text = RequestedText(argv[i]);
        if (text.empty()) continue;
        // As the command line writes its help: characters on a console, else the console's code
        // page, with the platform's line ends.
        PrepareConsole();
        std::cout << text;
        return std::cout ? 0 : 1;
    }
    PrepareStandardStreams();
    StandardInput input;
    StandardOutput output;
    return Serve(input, output, std::cerr);
}
