// Reading a file whole: every byte of it, however many reads it takes, up to its limit.
#include "scenario/file_reading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <thread>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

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
        // Its size said it was small enough when it was opened.
        {"a file that grows while it is read",
         path,
         15,
         {"0123456789012345678", {}},
         name + "の大きさが上限の15バイトを超えます。"},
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

TEST(ReadWholeFile, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    TempFolder folder;
    const std::string notRegular =
        "」は通常のファイルではありません（名前付きパイプやデバイスは読みません）。";
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::string message;
    };
    std::vector<Case> cases = {
        {"a folder", folder.Path(),
         "ベースライン「" + PathText(folder.Path()) + "」はフォルダーです。"},
    };
#ifdef _WIN32
    cases.push_back({"the NUL device", "NUL", "ベースライン「NUL" + notRegular});
    // A pipe with a listening instance that never writes: the open connects at once, and a read
    // would wait for ever.
    const std::filesystem::path pipeName = L"\\\\.\\pipe\\horomine-baseline-test";
    HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0,
                                   0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // A read that waits ends when the pipe is disconnected, a while later, rather than hanging.
    std::atomic<bool> done = false;
    std::thread disconnecter([&] {
        for (int wait = 0; wait < 200 && !done; ++wait) Sleep(100);
        DisconnectNamedPipe(pipe);
    });
    cases.push_back({"a named pipe", pipeName, "ベースライン「" + PathText(pipeName) + notRegular});
#else
    const std::filesystem::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back(
        {"a named pipe without a writer", fifo, "ベースライン「" + PathText(fifo) + notRegular});
    // A device that never ends, which would otherwise be read up to the limit.
    cases.push_back({"a device", "/dev/zero", "ベースライン「/dev/zero" + notRegular});
    // An open or a read that waits ends the test program here rather than hanging it.
    alarm(20);
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadWholeFile(c.path, "ベースライン", 1 << 20);
            ADD_FAILURE() << "no error";
        } catch (const CheckError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
#ifdef _WIN32
    done = true;
    disconnecter.join();
    CloseHandle(pipe);
#else
    alarm(0);
#endif
}

}  // namespace
