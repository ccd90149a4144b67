// horomine-check: checks one scenario file from the command line and prints or saves the report.
#include <CLI/CLI.hpp>
#include <exception>

#include "cli/arguments.h"
#include "cli/platform.h"
#include "cli/run.h"

int main(int argc, char** argv) {
    PrepareConsole();
    ProgramArguments arguments(argc, argv);
    CommandLine commandLine;
    FailurePath failure;
    try {
        return Run(commandLine.Read(arguments.Count(), arguments.Values()), failure);
    } catch (const CLI::ParseError& error) {
        // The help, the version, or a wrong use of the options: no run has begun.
        return commandLine.Exit(error);
    } catch (const std::exception& error) {
        return failure.Show(error);
    }
}
