// Tests of splitting a scenario's bytes into numbered lines, from memory and from files.
#include "scenario/line_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/check_error.h"
#include "tests/test_support.h"

namespace {

using namespace std::string_view_literals;

// Every line of the reader, checking that the numbers run from 1 without a gap.
std::vector<std::string> ReadAllLines(ByteSource& source, std::size_t chunkSize) {
    LineReader reader(source, chunkSize);
    std::vector<std::string> lines;
    std::string line = "left over";
    while (reader.Next(line)) {
        lines.push_back(line);
        EXPECT_EQ(reader.LineNumber(), lines.size());
    }
    EXPECT_EQ(line, "");
    // The end stays the end, and the number stays that of the last line.
    EXPECT_FALSE(reader.Next(line));
    EXPECT_EQ(reader.LineNumber(), lines.size());
    return lines;
}

std::string PathText(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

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
    const std::size_t kChunkSizes[] = {1, 2, 3, 7, LineReader::kDefaultChunkSize};
    for (std::size_t chunkSize : kChunkSizes) {
        SCOPED_TRACE("chunk size " + std::to_string(chunkSize));
        for (const LineCase& c : kCases) {
            SCOPED_TRACE(c.name);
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
    ASSERT_EQ(lines.size(), 300001u);
    EXPECT_EQ(lines.front(), "\x8F\xE9");
    EXPECT_EQ(lines[299999], "\x8F\xE9");
    EXPECT_EQ(lines.back(), "end");
}

TEST(LineReaderFileSource, MissingFileFailsNamingTheFileAndTheReason) {
    TempFolder folder;
    std::filesystem::path path = folder.Path() / std::filesystem::path(u8"無いシナリオ.txt");
    try {
        FileSource source(path);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const CheckError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "シナリオファイル「" + PathText(path) +
                      "」を開けません：ファイルまたはフォルダーが見つかりません"
                      "（No such file or directory）");
    }
}

TEST(LineReaderFileSource, FolderFailsAsAnUnreadableFile) {
    TempFolder folder;
    try {
        // A folder opens as a file on Linux; reading it is what fails. Windows opens no folder.
        FileSource source(folder.Path());
        LineReader reader(source);
        std::string line;
        while (reader.Next(line)) {
        }
        ADD_FAILURE() << "no error for a folder";
    } catch (const CheckError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "シナリオファイル「" + PathText(folder.Path()) +
                      (kOnWindows ? "」を開けません：アクセスが拒否されました（Permission denied）"
                                  : "」を読み込めません：フォルダーです（Is a directory）"));
    }
}

}  // namespace
