// Reading files, and the failures of opening and reading them.
#include "scenario/file_reading.h"

#include <cerrno>
#include <memory>
#include <optional>

#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "scenario/text.h"

namespace {

// "ベースライン「a.json」", as every message names the file.
std::string Named(std::string_view kind, const std::filesystem::path& path) {
    return std::string(kind) + "「" + PathText(path) + "」";
}

// A folder fails to open on Windows (access denied), to read on Linux, and is no regular file:
// each way the message says what it is.
std::optional<std::string> FolderFailure(std::string_view kind, const std::filesystem::path& path) {
    // A failed query counts as "not a folder", so the caller falls back to its own message instead
    // of reporting this second error.
    std::error_code ignored;
    if (!std::filesystem::is_directory(path, ignored)) return std::nullopt;
    return Named(kind, path) + "はフォルダーです。";
}

std::string Failure(std::string_view kind, const std::filesystem::path& path, std::string_view what,
                    const std::error_code& error) {
    if (std::optional<std::string> folder = FolderFailure(kind, path)) return *folder;
    return Named(kind, path) + "を" + std::string(what) + "：" + DescribeOsError(error);
}

}  // namespace

// Short reads are continued: with size 10, a read of 4 bytes is followed by a request for 6 at
// buffer + 4. A count below size therefore means the end of the file or an error, and on an error
// count still tells how many bytes arrived before it.
BytesRead ReadFull(std::FILE* file, char* buffer, std::size_t size, const ReadCall& read) {
    BytesRead result;
    while (result.count < size) {
        // Cleared before each call, so that a failure that leaves errno unset is not mistaken for
        // an old EINTR and retried.
        errno = 0;
        const std::ptrdiff_t count = read(file, buffer + result.count, size - result.count);
        if (count > 0) {
            result.count += static_cast<std::size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            result.error = LastOsError();
            break;
        }
    }
    return result;
}

std::string ReadFailureText(std::string_view kind, const std::filesystem::path& path,
                            const std::error_code& error) {
    return Failure(kind, path, "読み込めません", error);
}

void FailToOpen(std::string_view kind, const std::filesystem::path& path) {
    // LastOsError() is evaluated before Failure runs, so the folder query inside cannot overwrite
    // the error of the failed open. Call this directly after that open.
    throw CheckError(Failure(kind, path, "開けません", LastOsError()));
}

void FailToRead(std::string_view kind, const std::filesystem::path& path,
                const std::error_code& error) {
    throw CheckError(ReadFailureText(kind, path, error));
}

std::string ReadWholeFile(const std::filesystem::path& path, std::string_view kind,
                          std::size_t maxBytes, const ReadCall& read) {
    bool regular = false;
    std::error_code error;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenWithoutWaiting(path, regular, error),
                                                         std::fclose);
    if (!file) throw CheckError(Failure(kind, path, "開けません", error));
    if (!regular) {
        std::optional<std::string> folder = FolderFailure(kind, path);
        throw CheckError(folder ? *folder
                                : Named(kind, path) +
                                      "は通常のファイルではありません（名前付きパイプやデバイスは"
                                      "読みません）。");
    }
    const auto tooLarge = [&] {
        throw CheckError(Named(kind, path) + "の大きさが上限の" + std::to_string(maxBytes) +
                         "バイトを超えます。");
    };
    // A file known to be too large fails before it is read.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A size that cannot be found out is no failure here: the loop below enforces the limit on the
    // bytes really read, which also covers a file that grows meanwhile.
    if (!error && size > maxBytes) tooLarge();
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const BytesRead result = ReadFull(file.get(), buffer, sizeof buffer, read);
        if (result.error) FailToRead(kind, path, result.error);
        if (result.count == 0) break;
        // Subtracting cannot wrap, since bytes never grows past maxBytes. With a limit of 100000,
        // the first 65536 bytes leave 34464: a second block of that size still passes, one byte
        // more throws before it is appended.
        if (result.count > maxBytes - bytes.size()) tooLarge();
        bytes.append(buffer, result.count);
    }
    return bytes;
}
