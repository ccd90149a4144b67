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
