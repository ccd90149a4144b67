// Writing the report file: encoded in CP932, replaced only by a complete new file.
#include "checks/report_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include "scenario/check_error.h"
#include "scenario/cp932.h"
#include "scenario/os_error.h"
#include "scenario/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// At most one injected failure is pending for the whole program. ScopedWriteFault sets and clears
// it, while MeetFault and BytesBeforeFault only read it, so one fault stays in force for every
// write made during its lifetime.
std::optional<WriteFault> injectedFault;

[[noreturn]] void FailToWrite(const std::filesystem::path& path, std::string_view reason) {
    throw CheckError("レポートファイル「" + PathText(path) + "」に書き込めません：" +
                     std::string(reason));
}

// Callers build the error argument in the call itself, so the system's last error is read before
// the message text is put together, which could overwrite it.
[[noreturn]] void FailToWrite(const std::filesystem::path& path, const std::error_code& error) {
    FailToWrite(path, DescribeOsError(error));
}

// Throws the injected failure when it belongs to this step of writing target.
void MeetFault(WriteFault::Step step, const std::filesystem::path& target) {
    if (injectedFault && injectedFault->step == step) {
        FailToWrite(target, injectedFault->error);
    }
}

// How many of size bytes may be written before the injected write failure, if any.
std::size_t BytesBeforeFault(std::size_t size) {
    // With 100 bytes to write and a fault after 30, this returns 30. With a fault after 100 or
    // more it returns 100, which Write takes to mean that no write failure is due.
    if (!injectedFault || injectedFault->step != WriteFault::kWrite) return size;
    return std::min(size, injectedFault->bytesBeforeFailure);
}

// A name beside target that no other file has: ".check.txt.1a2b3c4d.tmp".
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    // The generator keeps its state between calls, so a retry after a name collision draws a
    // different name.
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[20];
    // The number is padded to 16 hex digits, which with the terminating null takes 17 of the 20
    // bytes.
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    std::string name(1, '.');
    name += PathText(target.filename());
    name += '.';
    name += suffix;
    name += ".tmp";
    // The temporary file shares the target's folder because the final rename has to stay within
    // one file system. Going through u8string makes the path read the name as UTF-8 whatever the
    // platform's narrow encoding is.
    return target.parent_path() / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

#ifdef _WIN32

// Owns the temporary file from creation to rename. The calls go constructor, Write, Commit; an
// exception from Write or Commit runs the destructor, which removes the unfinished file and leaves
// the target untouched.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) : target(target) {
        MeetFault(WriteFault::kCreate, target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = TemporaryName(target);
            // CREATE_NEW fails if the name is taken, so an existing file is never opened. The
            // share mode of 0 keeps others from opening the file until the handle is closed.
            handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE) return;
            // Only a name collision is worth another attempt; any other error would meet the next
            // name too.
            if (GetLastError() != ERROR_FILE_EXISTS) break;
        }
        FailToWrite(target, LastError());
    }
    ~TemporaryFile() {
        // Closing comes first, since a file opened without sharing can't be deleted while its
        // handle is open.
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        if (!renamed) DeleteFileW(path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view bytes) {
        const std::size_t total = bytes.size();
        bytes = bytes.substr(0, BytesBeforeFault(total));
        while (!bytes.empty()) {
            // WriteFile takes a 32-bit length, so larger data goes out in pieces of at most 1 GiB:
            // 2.5 GiB takes three calls.
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
            DWORD written = 0;
            if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
                FailToWrite(target, LastError());
            }
            bytes.remove_prefix(written);
        }
        // The bytes allowed before the fault are already in the file here, so the failure meets a
        // partly written file, as a full disk would cause it.
        if (BytesBeforeFault(total) < total) MeetFault(WriteFault::kWrite, target);
    }
    void Commit() {
        MeetFault(WriteFault::kFlush, target);
        if (!FlushFileBuffers(handle)) FailToWrite(target, LastError());
        BOOL closed = CloseHandle(handle);
        // Cleared before the result is checked, so that the destructor doesn't close the handle a
        // second time when this throws.
        handle = INVALID_HANDLE_VALUE;
        if (!closed) FailToWrite(target, LastError());
        MeetFault(WriteFault::kRename, target);
        if (!MoveFileExW(path.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            FailToWrite(target, LastError());
        }
        // Set last: until the rename has succeeded, the destructor must still delete the temporary
        // file.
        renamed = true;
    }

private:
    static std::error_code LastError() {
        return std::error_code(static_cast<int>(GetLastError()), std::system_category());
    }

    std::filesystem::path target;
    std::filesystem::path path;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool renamed = false;
};

#else

// The POSIX counterpart, with the same order of calls and the same cleanup on an exception.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) : target(target) {
        MeetFault(WriteFault::kCreate, target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = TemporaryName(target);
            // O_EXCL with O_NOFOLLOW: never write through a file or link that is already there.
            descriptor =
                open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (descriptor >= 0) return;
            if (errno != EEXIST) break;
        }
        FailToWrite(target, LastOsError());
    }
    ~TemporaryFile() {
        if (descriptor >= 0) close(descriptor);
        if (!renamed) unlink(path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view bytes) {
        const std::size_t total = bytes.size();
        bytes = bytes.substr(0, BytesBeforeFault(total));
        while (!bytes.empty()) {
            ssize_t written = write(descriptor, bytes.data(), bytes.size());
            if (written < 0) {
                // A signal interrupted the call before any byte was written, so the same bytes are
                // tried again.
                if (errno == EINTR) continue;
                FailToWrite(target, LastOsError());
            }
            // write may accept fewer bytes than asked; the loop goes on with the rest.
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        if (BytesBeforeFault(total) < total) MeetFault(WriteFault::kWrite, target);
    }
    void Commit() {
        MeetFault(WriteFault::kFlush, target);
        // Flushed before the rename, so that the target's name doesn't come to stand for data that
        // a crash could still lose.
        if (fsync(descriptor) != 0) FailToWrite(target, LastOsError());
        int closed = close(descriptor);
        // Given up even if close failed: the number may already belong to another open file, which
        // a second close would hit.
        descriptor = -1;
        if (closed != 0) FailToWrite(target, LastOsError());
        MeetFault(WriteFault::kRename, target);
        // rename replaces a symbolic link at target itself instead of writing where it points.
        if (rename(path.c_str(), target.c_str()) != 0) FailToWrite(target, LastOsError());
        renamed = true;
    }

private:
    std::filesystem::path target;
    std::filesystem::path path;
    int descriptor = -1;
    bool renamed = false;
};

#endif

}  // namespace

bool IsDeviceOrPipe(const std::filesystem::file_status& status) {
    switch (status.type()) {
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::fifo:
        case std::filesystem::file_type::socket:
        // A file whose kind can't be determined is refused like a device. A missing file or a
        // symbolic link falls to the default and may be written.
        case std::filesystem::file_type::unknown:
            return true;
        default:
            return false;
    }
}

std::filesystem::path ReportPath(const std::filesystem::path& programFolder) {
    return programFolder / "check.txt";
}

std::string EncodeReport(const ReportText& report) {
    Cp932Encoder encoder;
    std::string bytes;
    // Encode yields the position in the text of a character that CP932 lacks, and the message
    // quotes that whole character, not just its first byte.
    if (std::optional<std::size_t> bad = encoder.Encode(report.text, bytes)) {
        std::string_view character = FirstCharacter(std::string_view(report.text).substr(*bad));
        throw CheckError("レポートに Shift_JIS（CP932）で書けない文字「" + std::string(character) +
                         "」があります。");
    }
    // The report's text has no line end after its last line, so this one completes it.
    bytes += kLineBreak;
    return bytes;
}

// Faults don't nest: a second one overwrites the first, and the end of either leaves none set.
ScopedWriteFault::ScopedWriteFault(const WriteFault& fault) { injectedFault = fault; }
ScopedWriteFault::~ScopedWriteFault() { injectedFault.reset(); }

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // A device, pipe or socket in the report's place is never replaced by a file.
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link to a device counts as a link and is
    // replaced.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ignored);
    if (IsDeviceOrPipe(status)) FailToWrite(path, "通常のファイルではありません");
    // The mode's write bits decide, not access(): the answer is then the same for root, for a
    // user and on Windows, whose read-only attribute the library shows as no write bits.
    using std::filesystem::perms;
    constexpr perms kAnyWrite = perms::owner_write | perms::group_write | perms::others_write;
    // Mode 0444 has none of the bits in 0222 and is refused; 0644 keeps the owner's bit and
    // passes.
    if (std::filesystem::is_regular_file(status) &&
        (status.permissions() & kAnyWrite) == perms::none) {
        FailToWrite(path, "読み取り専用のファイルです");
    }
    TemporaryFile file(path);
    file.Write(bytes);
    file.Commit();
}

void WriteIntoDevice(const std::filesystem::path& path, std::string_view bytes) {
    errno = 0;
#ifdef _WIN32
    std::FILE* device = _wfopen(path.c_str(), L"wb");
#else
    std::FILE* device = std::fopen(path.c_str(), "wb");
#endif
    if (device == nullptr) FailToWrite(path, LastOsError());
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), device) == bytes.size();
    // Saved before fclose, which can change errno.
    std::error_code error = LastOsError();
    // Buffered bytes may reach the device only now, so a failing fclose counts as a failed write.
    // An earlier fwrite error is kept as the reason.
    if (std::fclose(device) != 0 && written) {
        written = false;
        error = LastOsError();
    }
    if (!written) FailToWrite(path, error);
}
