// Opening and reading a file on Linux and other POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "scenario/file_reading.h"
#include "scenario/os_error.h"

std::FILE* OpenForReading(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "rb");
}

std::FILE* OpenWithoutWaiting(const std::filesystem::path& path, bool& regular,
                              std::error_code& error) {
    // O_NONBLOCK: a named pipe without a writer would hold the open until one came; a terminal
    // opened here does not become the process's own.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        error = LastOsError();
        return nullptr;
    }
    // A step that fails closes the descriptor, its errno kept.
    const auto fail = [&]() -> std::FILE* {
        error = LastOsError();
        ::close(descriptor);
        return nullptr;
    };
    struct stat status;
    if (::fstat(descriptor, &status) != 0) return fail();
    // A regular file's reads wait as ever: O_NONBLOCK was for the open alone.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags == -1 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) return fail();
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) return fail();
    regular = S_ISREG(status.st_mode);
    return file;
}

std::ptrdiff_t SystemRead(std::FILE* file, char* buffer, std::size_t size) {
    return ::read(fileno(file), buffer, size);
}
