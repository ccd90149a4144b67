// Reading a file whole: every byte of it, however many reads it takes, up to its limit.
#include "scenario/file_reading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "scenario/text.h"
#include "tests/scripted_read.h"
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

TEST(ReadWholeFile, FailsBeyondItsLimitAndOnAReadFailure) {
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "base.json";
    WriteFileBytes(path, "0123456789");
    const std::string name = "ベースライン「" + PathText(path) + "」";
    EXPECT_EQ(ReadWholeFile(path, "ベースライン", 10), "0123456789");
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::size_t maxBytes;
        ScriptedRead read;
        std::string message;
    };
    Case cases[] = {
        // Known from its size, before it is read.
        {"a file larger than the limit",
         path,
         9,
         {"", {}},
         name + "の大きさが上限の9バイトを超えます。"},
        {"a failure after a short read, an interrupted read tried again",
         path,
         100,
         {"0123456789", {3, -EINTR, -EIO}},
         name + "を読み込めません：" +
             DescribeOsError(std::error_code(EIO, std::generic_category()))},
#ifndef _WIN32
        // A device whose size says nothing: it fails as it is read.
        {"a device that never ends",
         "/dev/zero",
         1 << 20,
         {"", {}},
         "ベースライン「/dev/zero」の大きさが上限の1048576バイトを超えます。"},
#endif
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadCall read = c.read.text.empty() ? ReadCall(SystemRead) : std::ref(c.read);
        try {
            ReadWholeFile(c.path, "ベースライン", c.maxBytes, read);
            ADD_FAILURE() << "no error";
        } catch (const CheckError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
