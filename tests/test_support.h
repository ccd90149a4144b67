// Helpers shared by the core tests.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The CP932 bytes of a UTF-8 text, for scenario text written inline in a test.
std::string Cp932(std::string_view utf8);

// The UTF-8 text of CP932 bytes.
std::string Utf8(std::string_view cp932);

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// prefix followed by number in decimal, such as "S12". Written out here because GCC 12 at -O3
// warns falsely (-Wrestrict) about "S" + std::to_string(number) inlined into a loop.
std::string Numbered(std::string_view prefix, std::size_t number);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Windows error codes (winerror.h) that tests expect where Windows fails otherwise than Linux.
constexpr int kWindowsPathNotFound = 3;
constexpr int kWindowsAccessDenied = 5;

// The reason a failure message gives for a system error: posix on Linux; on Windows what
// DescribeOsError makes of windowsError, whose own text is in the system's language.
std::string OsReason(std::string_view posix, int windowsError);

// For expectations that differ on Windows, where the system fails in its own way.
#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// Skips the test on Windows, which lacks what it tests; does nothing elsewhere.
#ifdef _WIN32
#define SKIP_ON_WINDOWS(reason) GTEST_SKIP() << "not on Windows: " << (reason)
#else
#define SKIP_ON_WINDOWS(reason) static_cast<void>(reason)
#endif
constexpr const char* kNoSymbolicLinks = "mingw's library makes and sees no symbolic links";
constexpr const char* kNoPosixPermissions =
    "a mode is only the read-only attribute, which denies neither reading a file nor writing "
    "into a folder";
