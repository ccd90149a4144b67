// Opening a file for reading its bytes, and reading a file whole; the failures name the file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// Opens path for reading its bytes (by its wide name on Windows); null with errno set on failure.
std::FILE* OpenForReading(const std::filesystem::path& path);

// Throw CheckError for the file at path that did not open, or whose reading failed, with errno's
// reason; kind says what the file is: "シナリオファイル「a.snr」を開けません：…" or
// "…を読み込めません：…".
[[noreturn]] void FailToOpen(std::string_view kind, const std::filesystem::path& path);
[[noreturn]] void FailToRead(std::string_view kind, const std::filesystem::path& path);

// The bytes of the file at path, all of them. Throws CheckError as FailToOpen and FailToRead do.
std::string ReadWholeFile(const std::filesystem::path& path, std::string_view kind);
