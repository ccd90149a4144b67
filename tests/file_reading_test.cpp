// Reading a file whole: every byte of it, however many reads it takes.
#include "scenario/file_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

TEST(ReadWholeFile, ReadsEveryByteOfTheFile) {
    std::string longer;
    // Several reads' worth, and not a whole number of them.
    for (int i = 0; longer.size() < 300001; ++i) longer += static_cast<char>(i % 256);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case kCases[] = {
        {"empty", ""},
        {"CP932 with a NUL and line ends", std::string("\x8F\xE9\r\n\0\r\x81\x7F", 8)},
        {"several reads long", longer},
    };
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "file.bin";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        EXPECT_TRUE(ReadWholeFile(path, "レポート") == c.bytes) << "the bytes differ";
    }
}

}  // namespace
