// The console and the arguments on POSIX: the arguments are UTF-8, or any bytes, as they are.
#include <csignal>

#include "cli/platform.h"
#include "output/report_file.h"

void PrepareConsole() {
    // A reader that went away (horomine-check big.snr | head) makes the write fail with EPIPE,
    // which ends the run as a failure with status 2, instead of a signal that ends it silently.
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit (ulimit -f) makes a write fail with EFBIG, which ends the run with its
    // message and status 2, wherever the output goes, instead of SIGXFSZ ending it silently.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::error_code WriteText(int descriptor, std::string_view text) {
    return WriteAll(descriptor, text);
}

bool IsConsole(int) { return false; }

ProgramArguments::ProgramArguments(int argc, char** argv) : count(argc), values(argv) {}

std::filesystem::path ArgumentPath(const std::string& argument) {
    return std::filesystem::path(argument);
}
