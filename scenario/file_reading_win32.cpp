// Opening a file for reading on Windows, by its wide name: the narrow one is in the ANSI code
// page, which cannot name every file.
#include "scenario/file_reading.h"

std::FILE* OpenForReading(const std::filesystem::path& path) {
    return _wfopen(path.c_str(), L"rb");
}
