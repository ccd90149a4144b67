// Writing the report file: encoded in CP932, replaced only by a complete new file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "checks/report.h"

// check.txt in the given folder.
std::filesystem::path ReportPath(const std::filesystem::path& programFolder);

// The bytes of the report file: the report's text in CP932, then one CR LF.
std::string EncodeReport(const ReportText& report);

// Writes bytes to a new temporary file beside path and renames it over path once it is complete
// and flushed, so a failure leaves an existing file exactly as it was and no temporary file
// behind. A symbolic link at path is replaced, not followed; a device, pipe or socket there is
// not replaced at all. Throws CheckError with the reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whether a file of this status is a device, pipe, socket or of a kind unknown: none of them is
// a file that a report could replace.
bool IsDeviceOrPipe(const std::filesystem::file_status& status);

// Writes bytes into the device or pipe at path (such as /dev/stdout), where there is no file to
// replace. Throws CheckError with the reason.
void WriteIntoDevice(const std::filesystem::path& path, std::string_view bytes);
