// Writing the report file: encoded in CP932, replaced only by a complete new file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "checks/report.h"
#include "output/report_file_steps.h"

// check.txt in the given folder.
std::filesystem::path ReportPath(const std::filesystem::path& programFolder);

// The bytes a report is written as, both ending in one CR LF after the text: CP932 as the report
// file holds them, or the UTF-8 text itself, which the command line writes as text.
enum class ReportEncoding { kCp932, kUtf8 };

// The bytes of the report file: the report's text in CP932, then one CR LF. A character that
// CP932 lacks fails with a message that shows it.
std::string EncodeReport(const ReportText& report);

// Hands the report's bytes in the encoding to sink, piece by piece, the final CR LF last, so
// that no whole second copy of the report is held. A character that CP932 lacks throws
// CheckError before the piece that holds it is handed over.
void ProduceReport(const ReportText& report, ReportEncoding encoding,
                   const std::function<void(std::string_view)>& sink);

// Throws the CheckError of a report file that cannot be written:
// "レポートファイル「PATH」に書き込めません：REASON".
[[noreturn]] void FailToWrite(const std::filesystem::path& path, std::string_view reason);
// The same with the system's reason for error.
[[noreturn]] void FailToWrite(const std::filesystem::path& path, const std::error_code& error);

// What a replacement that succeeded could not do after the new file was in place, as one line
// for the user; none when it did everything.
using WriteWarning = std::optional<std::string>;

// Fails, as FailToWrite, for a report name that can only be a folder's ("DIR/", "." or "DIR/..")
// and for an empty one, before anything is written.
void CheckReportName(const std::filesystem::path& path);

// Replaces the file at path with a complete new one. It is written to a temporary file in the
// same folder that is renamed over path once it is complete and flushed, so a failure leaves an
// existing file exactly as it was. On Linux the temporary has no name until it is complete, and
// where the system refuses to name it, the bytes are written again into a named temporary; where
// the file system has no unnamed files, a named temporary is used from the start. A named
// temporary is removed by every signal that would end the process by its default action, and
// holds a lock for as long as its run lives: a write first removes the temporaries in its folder
// whose runs ended without it (by SIGKILL or a crash). A file size limit fails the write instead
// of ending the process. The new file keeps the replaced file's permission bits, and its owner
// and group, where the process may set them and the file system has them. A symbolic link at path
// is replaced, not followed; a folder (refused before anything is written on Linux), device, pipe
// or socket there is not replaced at all, and neither is a file without any write permission (as
// Windows refuses to replace a read-only file, and root could replace anything). Throws CheckError
// with the reason. Once the new file is in place the write has succeeded: a failure to flush the
// folder after the rename (on Linux) is the warning returned. The steps that can fail are taken by
// steps: the system's own, but in tests.
[[nodiscard]] WriteWarning WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes,
                                               ReplaceSteps& steps = SystemReplaceSteps());

// WriteFileAtomically with the report's CP932 bytes, encoded piece by piece as they are written
// so that no whole second copy of the report is held. A character that CP932 lacks fails the
// write before the rename, so the earlier file stays.
[[nodiscard]] WriteWarning WriteReportAtomically(const std::filesystem::path& path,
                                                 const ReportText& report,
                                                 ReplaceSteps& steps = SystemReplaceSteps());

// Whether a file of this status is a device, pipe, socket or of a kind unknown: none of them is
// a file that a report could replace.
bool IsDeviceOrPipe(const std::filesystem::file_status& status);

// Whether the symbolic link at link is one that Linux, where protected_symlinks is set, would not
// follow for this process: a link in a sticky folder that anyone may write into, owned neither by
// the process's user nor by the folder's owner, may have been put there by someone else to lead
// a write onto a file of the user's own. Never on Windows. Fails as FailToWrite for named where
// the owners cannot be read.
bool LinkProtectedFromThisUser(const std::filesystem::path& named,
                               const std::filesystem::path& link);

// Writes all of bytes into the descriptor; the error of the write that failed, if any.
std::error_code WriteAll(int descriptor, std::string_view bytes);

// A device or pipe opened for writing (such as /dev/stdout), where there is no file to replace.
// Its failures are FailToWrite's.
class DeviceFile {
public:
    explicit DeviceFile(const std::filesystem::path& path);
    ~DeviceFile();
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;

    void Write(std::string_view bytes);
    void Close();

private:
    struct State;
    std::unique_ptr<State> state;
};
