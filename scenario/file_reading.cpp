// Reading a file whole, and the failures of opening and reading files.
#include "scenario/file_reading.h"

#include <cerrno>
#include <memory>

#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "scenario/text.h"

namespace {

[[noreturn]] void Fail(std::string_view kind, const std::filesystem::path& path,
                       std::string_view what) {
    throw CheckError(std::string(kind) + "「" + PathText(path) + "」を" + std::string(what) + "：" +
                     DescribeOsError(LastOsError()));
}

}  // namespace

void FailToOpen(std::string_view kind, const std::filesystem::path& path) {
    Fail(kind, path, "開けません");
}

void FailToRead(std::string_view kind, const std::filesystem::path& path) {
    Fail(kind, path, "読み込めません");
}

std::string ReadWholeFile(const std::filesystem::path& path, std::string_view kind) {
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(path), std::fclose);
    if (!file) FailToOpen(kind, path);
    std::string bytes;
    char buffer[1 << 16];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) FailToRead(kind, path);
    return bytes;
}
