// Writing the report file: encoded in CP932, replaced only by a complete new file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "checks/report.h"

// check.txt in the given folder.
std::filesystem::path ReportPath(const std::filesystem::path& programFolder);

// The bytes of the report file: the report's text in CP932, then one CR LF.
std::string EncodeReport(const ReportText& report);

// Writes bytes to a new temporary file beside path and renames it over path once it is complete
// and flushed, so a failure leaves an existing file exactly as it was and no temporary file
// behind. A symbolic link at path is replaced, not followed; a device, pipe or socket there is
// not replaced at all, and neither is a file without any write permission (as Windows refuses to
// replace a read-only file, and root could replace anything). Throws CheckError with the reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A failure that the report writes meet on purpose, as a full disk or a failing drive would
// cause it, for the tests that show such a failure costs no earlier report.
struct WriteFault {
    enum Step { kCreate, kWrite, kFlush, kRename };
    Step step = kWrite;
    std::size_t bytesBeforeFailure = 0;  // for kWrite: the bytes that reach the file first
    std::error_code error;
};

// While it lives, every WriteFileAtomically meets the fault.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(const WriteFault& fault);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// Whether a file of this status is a device, pipe, socket or of a kind unknown: none of them is
// a file that a report could replace.
bool IsDeviceOrPipe(const std::filesystem::file_status& status);

// Writes bytes into the device or pipe at path (such as /dev/stdout), where there is no file to
// replace. Throws CheckError with the reason.
void WriteIntoDevice(const std::filesystem::path& path, std::string_view bytes);
