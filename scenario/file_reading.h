// Opening a file for reading its bytes, reading them, and reading a file whole; the failures name
// the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

// Opens path for reading its bytes (by its wide name on Windows); null with errno set on failure.
std::FILE* OpenForReading(const std::filesystem::path& path);

// Opens path as OpenForReading does, but never waits in the open: a named pipe without a writer
// or a device opens at once (O_NONBLOCK on POSIX, for the open alone; Windows opens a pipe or a
// device without waiting). regular says whether it is a regular file: a read of anything else (a
// pipe, a device, a socket) could wait for ever, or read the program's own output. Null with
// error set where it does not open.
std::FILE* OpenWithoutWaiting(const std::filesystem::path& path, bool& regular,
                              std::error_code& error);

// One read from a file that OpenForReading opened, as the system reads: up to size bytes, the
// count read, 0 at the end of the file, or -1 with errno set.
using ReadCall = std::function<std::ptrdiff_t(std::FILE* file, char* buffer, std::size_t size)>;

// The system's read: read(2) on POSIX systems, _read on Windows (in a file per platform).
std::ptrdiff_t SystemRead(std::FILE* file, char* buffer, std::size_t size);

struct BytesRead {
    std::size_t count = 0;  // the bytes read, those before a failure included
    std::error_code error;  // the failure that ended the reading, none at the end of the file
};

// Fills buffer from file through read: fewer than size bytes only at the end of the file or
// on a failure. A read that a signal interrupted is tried again.
BytesRead ReadFull(std::FILE* file, char* buffer, std::size_t size,
                   const ReadCall& read = SystemRead);

// "シナリオファイル「a.snr」を読み込めません：…" for the file at path, whose reading failed with
// error; kind says what the file is.
std::string ReadFailureText(std::string_view kind, const std::filesystem::path& path,
                            const std::error_code& error);

// Throw CheckError for the file at path that did not open, with errno's reason, or whose
// reading failed with error: "シナリオファイル「a.snr」を開けません：…" or ReadFailureText.
[[noreturn]] void FailToOpen(std::string_view kind, const std::filesystem::path& path);
[[noreturn]] void FailToRead(std::string_view kind, const std::filesystem::path& path,
                             const std::error_code& error);

// The bytes of the regular file at path, all of them, opened by OpenWithoutWaiting. Throws
// CheckError as FailToOpen and FailToRead do; "ベースライン「a.json」は通常のファイルでは
// ありません（名前付きパイプやデバイスは読みません）。" for what is neither a regular file nor a
// folder, before any read; and "ベースライン「a.json」の大きさが上限の1073741824バイトを超えます。"
// for a file of more than maxBytes (as it is read too, for a file that grows meanwhile).
std::string ReadWholeFile(const std::filesystem::path& path, std::string_view kind,
                          std::size_t maxBytes = std::numeric_limits<std::size_t>::max(),
                          const ReadCall& read = SystemRead);
