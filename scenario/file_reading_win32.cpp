// Opening and reading a file on Windows, opened by its wide name: the narrow one is in the ANSI
// code page, which cannot name every file.
#include <io.h>

#include <algorithm>

#include "scenario/file_reading.h"

std::FILE* OpenForReading(const std::filesystem::path& path) {
    return _wfopen(path.c_str(), L"rb");
}

std::ptrdiff_t SystemRead(std::FILE* file, char* buffer, std::size_t size) {
    // _read takes a count that fits an int.
    const auto count = static_cast<unsigned int>(std::min<std::size_t>(size, 1U << 30));
    return _read(_fileno(file), buffer, count);
}
