// Opening a file for reading on Linux and other POSIX systems.
#include "scenario/file_reading.h"

std::FILE* OpenForReading(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "rb");
}
