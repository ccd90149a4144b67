// The tolerant read: a line that fails is taken as if it were empty, and its failure is the one
// a strict read would give there.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/check_error.h"
#include "scenario/line_reader.h"
#include "scenario/scenario_reader.h"
#include "tests/failure_of.h"
#include "tests/read_comparison.h"
#include "tests/scenario_generator.h"
#include "tests/test_support.h"

namespace {

// The CP932 bytes of UTF-8 lines, each followed by CR LF; "@XX" stands for the byte 0xXX, so
// that a line can hold bytes that are no CP932.
std::string Bytes(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) {
        const std::string encoded = Cp932(line);
        for (std::size_t i = 0; i < encoded.size(); ++i) {
            if (encoded[i] == '@' && i + 2 < encoded.size()) {
                bytes += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                bytes += encoded[i];
            }
        }
        bytes += "\r\n";
    }
    return bytes;
}

// A castle line of twenty fields, field 3 its value.
std::string Castle(std::string_view id, std::string_view value = "1") {
    std::string line = std::string(id) + ",城,2," + std::string(value);
    for (int field = 4; field < 20; ++field) line += ",0";
    return line;
}

std::vector<std::uint64_t> LinesOf(const std::vector<LineFailure>& failures) {
    std::vector<std::uint64_t> lines;
    for (const LineFailure& failure : failures) lines.push_back(failure.line);
    return lines;
}

TEST(TolerantRead, BrokenLineIsReadAsIfItWereEmpty) {
    const std::string shiroA = Castle("S1");
    const std::string shiroB = Castle("S3");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint64_t> broken;
        ReadLimits limits = {};
    };
    const std::vector<Case> kCases = {
        {"short castle row", Bytes({"Shiro {", shiroA, "S2,城,1", shiroB, "}"}), {3}},
        {"bytes that are no CP932", Bytes({"Daimyou {", "D1,甲", "D2,@81@20", "D3,丙", "}"}), {3}},
        {"number out of range",
         Bytes({"Shiro {", shiroA, Castle("S2", "99999999999"), shiroB, "}"}),
         {3}},
        {"bad StartYear keeps the one before", Bytes({"StartYear:1560", "StartYear:abc"}), {2}},
        {"StartYear without a value", Bytes({"StartYear:1582", "StartYear"}), {2}},
        {"opener on a line another section's rule fails",
         Bytes({"Daimyou {", "Shiro {", shiroA, "}"}),
         {2}},
        {"opener on a line of bad bytes", Bytes({"Bushou {@FF", "Daimyou {", "D1,甲", "}"}), {1}},
        {"closing line of bad bytes closes nothing",
         Bytes({"Daimyou {", "D1,甲", "},@FF", "D2,乙", "}"}),
         {3}},
        {"broken line between a continuation mark and its continuation line",
         Bytes({"Daimyou {", "D1,甲&+", "D2@FF", "D3,丙", "D4,丁", "}"}),
         {3}},
        {"broken line with a continuation mark makes no continuation line",
         Bytes({"Daimyou {", "D1,甲", "D2&+", "D3,丙", "}"}),
         {3}},
        {"trade port line past the limit drops the entries it added",
         Bytes({"TradingPort {", "X,P1", "X,P2,P3,P4", "X,P5", "}"}),
         {3},
         {.maxCount = 3}},
        {"trade port line of bad bytes", Bytes({"TradingPort {", "X,P1,@A0", "X,P2", "}"}), {2}},
        {"line feeding two open sections drops the row of the first",
         Bytes({"Shiro {", Castle("Daimyou {"), "D1,甲", shiroA, "}"}),
         {3}},
        // Openers on lines with enough fields for the rules of the sections already open.
        {"title line whose event rows fail keeps the event and its heading before",
         Bytes({"Ev1 {", "Title,春", "Condition {,1,2,3,4,5,6", "Message {,1,2,3,4,5,6",
                "Happening {,1,2,3,4,5,6,7,8", "CONDITION_EQUAL,a,b,c,d,e,f,g,h",
                "1,2,3,4,5,6,7,8,Ev2 {", "Title,夏,1,2,3,4,5", "HAPPENING_ADD,a,b,c,d,e,f,g,h",
                "}"}),
         {8}},
        {"broken second BGM line", Bytes({"BGM:a", "BGM:@FD", "BGM:b", "BGM:c"}), {2}},
        {"BGM line past the limit",
         Bytes({"BGM", "BGM", "Daimyou {", "D1,甲"}),
         {2},
         {.maxCount = 1}},
        {"broken line between a lone CR and a lone LF", "Daimyou {\r\nD1,a\rD2\nD3,c\r\n}", {3}},
        {"broken lines one after another and at the end",
         Bytes({"Daimyou {", "D1,甲", "D2", "D3", "D4,丁", "D5"}),
         {3, 4, 6}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MemorySource source(c.bytes);
        const TolerantRead read = ReadScenarioTolerantly(source, c.limits);
        ASSERT_EQ(LinesOf(read.failures), c.broken);
        // Each failure is the strict read's once the lines that failed before it are blanked.
        for (std::size_t i = 0; i < read.failures.size(); ++i) {
            const std::vector<LineFailure> before(read.failures.begin(),
                                                  read.failures.begin() + std::ptrdiff_t(i));
            EXPECT_EQ(
                FailureOf([&] { ReadScenarioBytes(WithLinesBlanked(c.bytes, before), c.limits); }),
                read.failures[i].description);
        }
        EXPECT_EQ(
            TablesDifference(ReadScenarioBytes(WithLinesBlanked(c.bytes, read.failures), c.limits),
                             read.tables),
            "");
    }
}

// The undoing seen in the tables themselves, apart from any comparison with a strict read.
TEST(TolerantRead, DroppedRowsAndKeptStateAreThoseOfTheLinesThatWereRead) {
    const std::string bytes =
        Bytes({"StartYear:1560", "Ev1 {", "Title,春", "Shiro {", Castle("Daimyou {"), "D1,甲", "}",
               "Condition {", "Title,夏", "}", "Message {", "本文", "}", "StartYear:x"});
    MemorySource source(bytes);
    const TolerantRead read = ReadScenarioTolerantly(source);
    ASSERT_EQ(LinesOf(read.failures), (std::vector<std::uint64_t>{6, 9, 14}));
    EXPECT_TRUE(read.tables.daimyouTable.empty());
    EXPECT_EQ(read.tables.startYear, 1560);
    ASSERT_EQ(read.tables.eventTable.size(), 1u);
    EXPECT_EQ(read.tables.eventTable[0].eventName, "Ev1");
    EXPECT_EQ(read.tables.eventTable[0].eventTitle, "春");
}

TEST(TolerantRead, LongLineOfBadBytesIsSkippedToItsEnd) {
    // The line is read in pieces; its bad byte is in the first, and its end some pieces later.
    const std::string bytes = "Daimyou {\r\nD1,\xFF" +
                              std::string(2 * LineReader::kDefaultChunkSize, 'n') +
                              "\r\nD2,b\r\n}\r\n";
    MemorySource source(bytes);
    const TolerantRead read = ReadScenarioTolerantly(source);
    ASSERT_EQ(read.failures.size(), 1u);
    EXPECT_EQ(read.failures[0].description,
              "2行目：Shift_JIS（CP932）として読めないバイト列があります（4バイト目：0xFF）。");
    ASSERT_EQ(read.tables.daimyouTable.size(), 1u);
    EXPECT_EQ(read.tables.daimyouTable[0].daimyouId, "D2");
    EXPECT_EQ(read.tables.daimyouTable[0].line, 3u);
}

TEST(TolerantRead, LineBeyondTheLineLimitIsSkippedToItsEnd) {
    // The limit is passed in the first piece of the line, whose end comes pieces later.
    const std::string bytes = "Daimyou {\r\nD1," +
                              std::string(2 * LineReader::kDefaultChunkSize, 'n') +
                              "\r\nD2,b\r\n}\r\n";
    MemorySource source(bytes);
    const TolerantRead read = ReadScenarioTolerantly(source, {.maxLineBytes = 1000});
    ASSERT_EQ(read.failures.size(), 1u);
    EXPECT_EQ(read.failures[0].description, "2行目：行の長さが上限の1000バイトを超えます。");
    ASSERT_EQ(read.tables.daimyouTable.size(), 1u);
    EXPECT_EQ(read.tables.daimyouTable[0].daimyouId, "D2");
    EXPECT_EQ(read.tables.daimyouTable[0].line, 3u);
}

TEST(TolerantRead, ReadErrorOfTheSourceStillThrows) {
    class FailingSource : public ByteSource {
    public:
        // As a file that fails in the middle: the failure names the line it was read for.
        std::size_t Read(char* buffer, std::size_t size, std::uint64_t line) override {
            if (done) FailAtLine(line, "読み込みに失敗しました。");
            done = true;
            const std::string_view bytes = "Daimyou {\r\nD1\r\n";
            bytes.copy(buffer, std::min(size, bytes.size()));
            return std::min(size, bytes.size());
        }

    private:
        bool done = false;
    };
    FailingSource source;
    EXPECT_EQ(FailureOf([&] { ReadScenarioTolerantly(source); }), "3行目：読み込みに失敗しました。");
}

TEST(TolerantRead, AgreesWithTheStrictReadOnGeneratedScenarios) {
    int failing = 0;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        const std::string bytes = GenerateScenarioText(seed);
        EXPECT_EQ(ModesDifference(bytes), "") << "seed " << seed;
        MemorySource source(bytes);
        if (!ReadScenarioTolerantly(source).failures.empty()) ++failing;
    }
    // Most generated scenarios have a broken line, and some have none.
    EXPECT_GT(failing, 200);
    EXPECT_LT(failing, 400);
}

}  // namespace
