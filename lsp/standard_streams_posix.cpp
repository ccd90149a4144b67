// Standard input and output on Linux: file descriptors 0 and 1.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "lsp/standard_streams.h"
#include "scenario/check_error.h"
#include "scenario/os_error.h"

void PrepareStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

std::size_t StandardInput::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return 0;
    }
}

bool StandardInput::Waiting() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // Bytes, the end, and an error all make a read return at once.
    return poll(&input, 1, 0) > 0;
}

void StandardOutput::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            throw CheckError("標準出力に書き込めません：" + DescribeOsError(LastOsError()));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}
