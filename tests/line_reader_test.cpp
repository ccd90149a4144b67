// Tests of splitting a scenario's bytes into numbered lines, from memory and from files.
#include "scenario/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "tests/scripted_read.h"
#include "tests/test_support.h"

namespace {

using namespace std::string_view_literals;

// Every line of the reader, checking that the numbers run from 1 without a gap.
std::vector<std::string> ReadAllLines(ByteSource& source, std::size_t chunkSize) {
    LineReader reader(source, chunkSize);
    std::vector<std::string> lines;
    // The string starts with text in it, so that the check after the loop shows that Next empties
    // it at the end, even for a source without a line.
    std::string line = "left over";
    while (reader.Next(line)) {
        lines.push_back(line);
        EXPECT_EQ(reader.LineNumber(), lines.size());
    }
    EXPECT_EQ(line, "");
    // The end stays the end, and the number stays that of the last line.
    EXPECT_FALSE(reader.Next(line));
    // A call after the end must not count one more line.
    EXPECT_EQ(reader.LineNumber(), lines.size());
    return lines;
}

// The path as UTF-8 bytes in a plain string, for comparing with messages. u8string() returns
// char8_t characters, which std::string does not take as they are, so they are copied over one by
// one. path.string() would follow the system's narrow encoding on Windows instead.
std::string PathText(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// One text and the lines it must split into. bytes is a view, so a case with a zero byte needs the
// sv suffix on its literal; without it the view would end at that byte.
struct LineCase {
    const char* name;
    std::string_view bytes;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsAtEveryKindOfLineEndWhateverTheChunkSize) {
    const LineCase kCases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\rc\nd\r\ne", {"a", "b", "c", "d", "e"}},
        {"empty line between CR LF", "a\r\n\r\nb", {"a", "", "b"}},
        {"empty lines between lone CR", "a\r\r\rb", {"a", "", "", "b"}},
        {"empty lines between lone LF", "a\n\n\nb", {"a", "", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is two line ends", "a\r\r\nb", {"a", "", "b"}},
        {"CR LF LF is two line ends", "a\r\n\nb", {"a", "", "b"}},
        {"no line end at the end", "a\r\nb", {"a", "b"}},
        {"single line without line end", "abc", {"abc"}},
        {"final line end adds no empty line", "a\r\n", {"a"}},
        {"final empty line", "a\r\n\r\n", {"a", ""}},
        {"empty source", "", {}},
        {"CR alone", "\r", {""}},
        {"LF alone", "\n", {""}},
        {"CR LF alone", "\r\n", {""}},
        {"CR LF twice", "\r\n\r\n", {"", ""}},
        {"line longer than a chunk", "abcdefghijklmnop\r\nq", {"abcdefghijklmnop", "q"}},
        {"CR LF split after seven bytes", "abcdef\r\nx", {"abcdef", "x"}},
        {"CR LF split after fourteen bytes", "abcdef\r\nabcde\r\nx", {"abcdef", "abcde", "x"}},
        {"CR at a chunk end before a line", "abcdef\rxy", {"abcdef", "xy"}},
        {"other bytes kept as they are",
         "\x82\xA0\0 \t,\x81\x40 \r\n"sv,
         {std::string("\x82\xA0\0 \t,\x81\x40 "sv)}},
    };
    // A CR LF may fall across two chunks and is still one line end. With chunks of 7 bytes,
    // "abcdef" and its CR fill the first chunk and the LF opens the next; taking the two apart
    // would add an empty line. Chunks of 1 byte split each pair this way.
    const std::size_t kChunkSizes[] = {1, 2, 3, 7, LineReader::kDefaultChunkSize};
    for (std::size_t chunkSize : kChunkSizes) {
        SCOPED_TRACE("chunk size " + std::to_string(chunkSize));
        for (const LineCase& c : kCases) {
            SCOPED_TRACE(c.name);
            // A new source for each run, since reading uses it up.
            MemorySource source(c.bytes);
            EXPECT_EQ(ReadAllLines(source, chunkSize), c.lines);
        }
    }
}

TEST(LineReaderFileSource, ReadsTheLinesOfAFile) {
    TempFolder folder;
    std::filesystem::path path = folder.Path() / "scenario.txt";
    std::string bytes;
    // Longer than a default chunk, so that the file is read in more than one piece.
    for (int i = 0; i < 300000; ++i) bytes += "\x8F\xE9\r\n";
    bytes += "end";
    WriteFileBytes(path, bytes);

    FileSource source(path);
    std::vector<std::string> lines = ReadAllLines(source, LineReader::kDefaultChunkSize);
    // 300000 lines of four bytes, 1200000 bytes together, and then "end", which counts as a line
    // although no line end follows it.
    ASSERT_EQ(lines.size(), 300001u);
    EXPECT_EQ(lines.front(), "\x8F\xE9");
    EXPECT_EQ(lines[299999], "\x8F\xE9");
    EXPECT_EQ(lines.back(), "end");
}

TEST(LineReaderFileSource, MissingFileFailsNamingTheFileAndTheReason) {
    TempFolder folder;
    std::filesystem::path path = folder.Path() / std::filesystem::path(u8"無いシナリオ.txt");
    try {
        // The constructor opens the file, so the failure comes before a reader exists.
        FileSource source(path);
        // ADD_FAILURE records the failure without a CheckError, so the handler below does not
        // swallow it.
        ADD_FAILURE() << "no error for a missing file";
    } catch (const CheckError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "シナリオファイル「" + PathText(path) +
                      "」を開けません：ファイルまたはフォルダーが見つかりません");
    }
}

TEST(LineReaderFileSource, FolderFailsWithAMessageThatSaysItIsOne) {
    TempFolder folder;
    try {
        // A folder opens as a file on Linux; reading it is what fails. Windows opens no folder.
        FileSource source(folder.Path());
        // Opening and reading stand in the same try block, because either may be the step that
        // fails, and the message must be the same.
        LineReader reader(source);
        std::string line;
        while (reader.Next(line)) {
        }
        ADD_FAILURE() << "no error for a folder";
    } catch (const CheckError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "シナリオファイル「" + PathText(folder.Path()) + "」はフォルダーです。");
    }
}

// The failure of reading every line of path through read, or "" when none came.
std::string FailureOfReading(const std::filesystem::path& path, ScriptedRead& read,
                             std::size_t chunkSize) {
    try {
        // std::ref makes the source call the caller's own ScriptedRead. With a copy, the caller
        // could not see afterwards how many steps were taken.
        FileSource source(path, std::ref(read));
        ReadAllLines(source, chunkSize);
    } catch (const CheckError& e) {
        return e.what();
    }
    return "";
}

// In the steps, a positive number is how many bytes a read gives and a negative one is the error
// it fails with. The failure must name the line being read at that moment, which may be one of
// which no byte has come yet.
TEST(LineReaderFileSource, ReadFailureNamesTheLineItHappenedAtAndTheSystemsReason) {
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "scenario.txt";
    // The file has to exist so that it can be opened, but its content does not matter: the bytes
    // come from the script.
    WriteFileBytes(path, "");
    const std::string reason =
        "」を読み込めません：" + DescribeOsError(std::error_code(EIO, std::generic_category()));
    // The file part leaves its quotation bracket open and the reason part starts by closing it, so
    // the two must be joined in this order.
    const std::string file = "シナリオファイル「" + PathText(path);
    struct Case {
        const char* name;
        std::vector<int> steps;
        std::size_t chunkSize;
        std::string message;
    };
    // The text's lines: "a" (1), "bcdefgh" (2), "i" (3).
    const Case kCases[] = {
        {"a short read, then a failure within line 2", {4, -EIO}, 64, "2行目：" + file + reason},
        {"a failure after whole lines", {3, -EIO}, 64, "2行目：" + file + reason},
        {"a failure within a line longer than the buffer",
         {3, 3, 3, -EIO},
         3,
         "2行目：" + file + reason},
        {"a failure at the end of a short read", {6, -EIO}, 6, "2行目：" + file + reason},
        // Nothing of the file could be read: no line is concerned.
        {"a failure before the first byte", {-EIO}, 64, file + reason},
        {"interrupted reads are tried again", {-EINTR, 2, -EINTR, -EINTR, 1}, 64, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScriptedRead read{"a\r\nbcdefgh\r\ni", c.steps};
        EXPECT_EQ(FailureOfReading(path, read, c.chunkSize), c.message);
        if (c.message.empty()) {
            // A run without a failure must have used up its script; steps left over would mean
            // that reading stopped at an interruption.
            EXPECT_EQ(read.step, read.steps.size());
        }
    }
    // A failure is told once; the lines before it are all read.
    ScriptedRead read{"a\r\nbcdefgh\r\ni", {4, -EIO}};
    FileSource source(path, std::ref(read));
    LineReader reader(source);
    std::string line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "a");
    try {
        reader.Next(line);
        ADD_FAILURE() << "no error";
    } catch (const CheckError& e) {
        EXPECT_EQ(e.LineNumber(), 2U);
    }
}

// The limit counts the bytes of the line without its line end: "abcde" and CR LF are seven bytes,
// yet pass a limit of 5. The last line, which has no line end, may reach the limit too.
TEST(LineReader, LineLongerThanTheLimitFailsAsSoonAsItsBytesAreRead) {
    const std::size_t kChunkSizes[] = {1, 3, LineReader::kDefaultChunkSize};
    for (std::size_t chunkSize : kChunkSizes) {
        SCOPED_TRACE("chunk size " + std::to_string(chunkSize));
        MemorySource atLimit("abcde\r\nfghij");
        LineReader reader(atLimit, chunkSize, 5);
        std::string line;
        while (reader.Next(line)) {
        }
        EXPECT_EQ(line, "");
        EXPECT_EQ(reader.LineNumber(), 2U);

        MemorySource beyond("abcde\r\nfghijk\r\nl");
        LineReader tooLong(beyond, chunkSize, 5);
        EXPECT_TRUE(tooLong.Next(line));
        try {
            tooLong.Next(line);
            ADD_FAILURE() << "no error";
        } catch (const CheckError& e) {
            EXPECT_EQ(std::string(e.what()), "2行目：行の長さが上限の5バイトを超えます。");
        }
    }
    EXPECT_EQ(kMaxLineBytes, 256U << 20);
}

#ifndef _WIN32
// A device that never ends a line fails at the limit, as any line does.
TEST(LineReaderFileSource, EndlessDeviceFailsAtTheLineLimit) {
    // /dev/zero gives zero bytes without end, so no line end ever comes and the limit is what
    // stops the reading.
    FileSource zeros("/dev/zero");
    LineReader reader(zeros, LineReader::kDefaultChunkSize, 3 << 20);
    std::string_view piece;
    try {
        // Next gives a view of the line's first piece and More the following ones, so the test
        // holds no copy of the line while it grows to 3 MiB.
        reader.Next(piece);
        while (reader.LineContinues()) reader.More(piece);
        ADD_FAILURE() << "no error";
    } catch (const CheckError& e) {
        EXPECT_EQ(std::string(e.what()), "1行目：行の長さが上限の3145728バイトを超えます。");
    }
}
#endif

}  // namespace
