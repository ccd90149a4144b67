// Opening and reading a file on Windows, opened by its wide name: the narrow one is in the ANSI
// code page, which cannot name every file.
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "scenario/file_reading.h"
#include "scenario/os_error.h"

std::FILE* OpenForReading(const std::filesystem::path& path) {
    return _wfopen(path.c_str(), L"rb");
}

std::FILE* OpenWithoutWaiting(const std::filesystem::path& path, bool& regular,
                              std::error_code& error) {
    // Opening never waits here: a named pipe whose instances are all busy fails at once
    // (ERROR_PIPE_BUSY; only WaitNamedPipe waits), and a pipe or device opens as it is. Reading
    // one would wait, which is why the kind is told.
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        error = LastOsError();
        return nullptr;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
        std::fclose(file);
        return nullptr;
    }
    // A console, a printer, NUL (FILE_TYPE_CHAR) and a pipe or socket (FILE_TYPE_PIPE) are not.
    regular = type == FILE_TYPE_DISK;
    return file;
}

std::ptrdiff_t SystemRead(std::FILE* file, char* buffer, std::size_t size) {
    // _read takes a count that fits an int.
    const auto count = static_cast<unsigned int>(std::min<std::size_t>(size, 1U << 30));
    return _read(_fileno(file), buffer, count);
}
