// One run of the command line in the format its options ask for, and its one failure path.
#pragma once

#include <exception>
#include <filesystem>

#include "cli/arguments.h"

// The run's one failure path: it shows what ended the run as the failure message on standard
// error, except a failure of the scenario's check in a located run, which that run's format
// shows (a JSON document on standard output, an editor line on standard error).
class FailurePath {
public:
    // Failures from now on are the check's of scenario (as the format's output names it), shown
    // in format, until ShowAsMessage.
    void ShowInFormat(Format format, const std::filesystem::path& scenario);
    // Failures from now on get the failure message.
    void ShowAsMessage();
    // Failures from now on are shown by the exit status alone, as where standard error is the
    // scenario file.
    void ShowNothing();
    // Shows what ended the run; the exit status.
    int Show(const std::exception& error) const;

private:
    Format format = Format::kText;
    std::filesystem::path scenario;
    bool shown = true;
};

// Checks the scenario as options ask, writes what they ask for and gives the exit status. All it
// writes into a file or a pipe is in the options' code page, but the JSON document, in UTF-8.
// Whatever ends the run is thrown, once failure has been told how it is shown.
int Run(const Options& options, FailurePath& failure);
