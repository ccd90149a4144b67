// Opening and reading a file on Linux and other POSIX systems.
#include <unistd.h>

#include "scenario/file_reading.h"

std::FILE* OpenForReading(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "rb");
}

std::ptrdiff_t SystemRead(std::FILE* file, char* buffer, std::size_t size) {
    return ::read(fileno(file), buffer, size);
}
