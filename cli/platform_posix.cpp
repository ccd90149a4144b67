// The console, the text and the arguments on POSIX: text is UTF-8 with LF, and the arguments are
// UTF-8, or any bytes, as they are.
#include <csignal>
#include <stdexcept>

#include "cli/platform.h"
#include "cli/text_output_platform.h"

const std::optional<std::string_view> kLineEnd;

void PrepareConsole() {
    // A reader that went away (horomine-check big.snr | head) makes the write fail with EPIPE,
    // which ends the run as a failure with status 2, instead of a signal that ends it silently.
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit (ulimit -f) makes a write fail with EFBIG, which ends the run with its
    // message and status 2, wherever the output goes, instead of SIGXFSZ ending it silently.
    std::signal(SIGXFSZ, SIG_IGN);
    SendStreamsThroughWriteText();
}

CodePage DefaultCodePage() { return kUtf8CodePage; }

CodePage TagJumpCodePage() { return kCp932CodePage; }

std::optional<std::error_code> WriteToConsole(int, std::string_view) { return std::nullopt; }

std::string InOtherCodePage(std::string_view, CodePage) {
    // Only --encoding chooses a code page here, and it names UTF-8 or CP932.
    throw std::logic_error("a code page other than UTF-8 and CP932 on POSIX");
}

bool AsksForHelp(std::string_view) { return false; }

ProgramArguments::ProgramArguments(int argc, char** argv) : count(argc), values(argv) {}

std::filesystem::path ArgumentPath(const std::string& argument) {
    return std::filesystem::path(argument);
}
