// Reading the command line's arguments: its options, their help and what a wrong use is told.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/platform.h"

// How the run's outcome is shown on standard output.
enum class Format {
    kText,     // the report itself
    kJson,     // one JSON document of the findings and their lines
    kGnu,      // a line per finding, "SCENARIO:LINE: [N] TITLE: ENTRY", as editors read them
    kTagJump,  // a line per finding, "FULLPATH(LINE): [N] TITLE: ENTRY", for a tag jump
};

// What one command line asks for.
struct Options {
    std::filesystem::path scenario;
    // -o REPORT: check.txt's bytes into REPORT, where "-" is standard output.
    std::optional<std::filesystem::path> report;
    Format format = Format::kText;
    // The code page of the text that the run writes into a file or a pipe (but the JSON document,
    // always UTF-8): --encoding's, or the platform's for the format (TagJumpCodePage,
    // DefaultCodePage).
    CodePage codePage = kUtf8CodePage;
    // --baseline FILE, only with a located format.
    std::optional<std::filesystem::path> baseline;
    // --ids, only with a located format: the checks of ids beyond the twenty as well.
    bool ids = false;
};

// The options of horomine-check and their help, read by CLI11.
class CommandLine {
public:
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // The options of the arguments (UTF-8, the program's name first). Throws CLI::ParseError
    // for a request of the help (also by the platform's own switch, AsksForHelp) or the version
    // as for a wrong use of the options.
    Options Read(int argc, char** argv);

    // Shows what error stands for, and gives the exit status: the help or the version on
    // standard output (0), or what is wrong with the options on standard error (2).
    int Exit(const CLI::ParseError& error) const;

private:
    CLI::App app;
    std::string scenario;
    std::string report;
    std::string format;
    std::string encoding;
    std::string baseline;
    bool ids = false;
    CLI::Option* reportOption = nullptr;
    CLI::Option* formatOption = nullptr;
    CLI::Option* encodingOption = nullptr;
    CLI::Option* baselineOption = nullptr;
    CLI::Option* idsOption = nullptr;
};

// What a wrong use of the options is, in Japanese, without the usage's heading: the error of our
// own checks as it is, and CLI11's errors by their kind, naming the option or the arguments
// concerned from app.
std::string UsageErrorText(const CLI::App& app, const CLI::Error& error);
