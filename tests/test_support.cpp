// Helpers shared by the core tests.
#include "tests/test_support.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "scenario/cp932.h"
#include "scenario/os_error.h"

// Converts test text between UTF-8 and CP932, makes throwaway folders, reads and writes whole
// files as raw bytes, and gives the expected reason of a system error. A helper that fails throws,
// so unusable test data stops the test at once. The folder's destructor instead ignores its
// errors.
std::string Cp932(std::string_view utf8) {
    Cp932Encoder encoder;
    std::string out;
    if (encoder.Encode(utf8, out)) throw std::invalid_argument("test text has no CP932 form");
    return out;
}

std::string Utf8(std::string_view cp932) {
    Cp932Decoder decoder;
    std::string out;
    if (decoder.Decode(cp932, out)) throw std::invalid_argument("test bytes are not CP932");
    return out;
}

TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("horomine-test-" + std::to_string(random()));
        // create_directory returns false for a folder that already exists, so a taken name leads
        // to another draw and no existing folder is adopted. Other errors throw at once.
        if (std::filesystem::create_directory(candidate)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken permissions off the folder, and without them its entries cannot be
    // listed or removed on POSIX systems. The error_code overloads report failure without throwing
    // from the destructor.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string Numbered(std::string_view prefix, std::size_t number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // An empty file sets failbit on bytes here, yet str() still returns the empty text.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // After a failed open the write does nothing and the stream stays failed, so the check below
    // covers both.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string OsReason(std::string_view posix, int windowsError) {
#ifdef _WIN32
    static_cast<void>(posix);
    return DescribeOsError(std::error_code(windowsError, std::system_category()));
#else
    static_cast<void>(windowsError);
    return std::string(posix);
#endif
}
