// The report's title block, section layout and file bytes.
#include "checks/report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "checks/check_order.h"
#include "checks/missing_tables.h"
#include "output/report_file.h"
#include "output/report_file_steps.h"
#include "scenario/check_error.h"
#include "scenario/scenario_reader.h"
#include "tests/reference_checks.h"
#include "tests/test_support.h"

namespace {

// Tests the UTF-8 text that builds up in a ReportText and the CP932 bytes that EncodeReport makes
// of it. The first tests append through AppendTitleBlock and ReportSection, the next ones mostly
// set report.text directly to reach encoding edge cases, and the whole-report tests read a
// scenario and let BuildReport fill the report. The text in memory ends without a line break, and
// EncodeReport adds that one, so expected bytes carry one "\r\n" more than expected text.
const std::string kAsterisks(53, '*');
// No line break at the end: a section starts with its own "\r\n\r\n", so one here would leave an
// extra blank line before the first heading.
const std::string kTitleBlock =
    kAsterisks + "\r\nカザリオンシナリオ整合性確認ツール「ほろみねチェッカー」\r\n" + kAsterisks;

TEST(ReportTest, TitleBlockIsAsterisksTitleAsterisks) {
    ReportText report;
    AppendTitleBlock(report);
    EXPECT_EQ(report.text, kTitleBlock);
    EXPECT_FALSE(report.hasEntryLines);
}

TEST(ReportTest, SectionsFollowTheCommonLayout) {
    ReportText report;
    AppendTitleBlock(report);
    {
        // With nothing added before Finish, the section prints its none-line and hasEntryLines
        // stays false.
        ReportSection section(report, SectionId::kDaimyouWithoutShiro);
        section.Finish();
    }
    EXPECT_FALSE(report.hasEntryLines);
    {
        ReportSection section(report, SectionId::kUnusedVariables);
        section.AddFixedLine("　（注記）");
        section.Finish();
    }
    EXPECT_FALSE(report.hasEntryLines) << "a fixed line is no finding";
    {
        ReportSection section(report, SectionId::kMoreGunsThanAshigaru);
        section.AddEntry("S01\t 城一", 3);
        section.AddEntry("S02\t城二", 4);
        // Repeats the first entry with another second argument. The line is expected twice, so
        // entries are not merged, and the numbers 3, 4 and 5 appear nowhere in the text.
        section.AddEntry("S01\t 城一", 5);
        section.Finish();
    }
    EXPECT_TRUE(report.hasEntryLines);
    EXPECT_EQ(report.text,
              kTitleBlock +
                  "\r\n\r\n■城がない大名は次のとおりです。\r\n（該当なし）"
                  "\r\n\r\n■条件イベントで、値がセットされているが使用されていない変数は次のとおり"
                  "です｡ \r\n　（注記）\r\n（該当なし）"
                  "\r\n\r\n■鉄砲数が足軽数より多い武将は次のとおりです｡\r\nS01\t 城一\r\nS02\t城二"
                  "\r\nS01\t 城一");
}

TEST(ReportTest, FileBytesAreCp932WithOneFinalLineBreak) {
    ReportText report;
    AppendTitleBlock(report);
    EXPECT_EQ(EncodeReport(report), Cp932(kTitleBlock) + "\r\n");
}

TEST(ReportTest, HalfWidthAndDuplicatedCharactersEncodeAsWindowsDoes) {
    ReportText report;
    report.text = "｡ⅰ纊";  // U+FF61, and two characters CP932 has twice
    // U+FF61 is the single byte A1. For the other two, Windows picks the codes in the FA block,
    // not their doubles in the ED and EE blocks.
    EXPECT_EQ(EncodeReport(report), "\xA1\xFA\x40\xFA\x5C\r\n");
}

TEST(ReportTest, CharacterWithoutCp932CodeFailsTheRun) {
    ReportText report;
    report.text = "城¦";
    try {
        EncodeReport(report);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "レポートに Shift_JIS（CP932）で書けない文字「¦」があります。");
    }
}

// The report is encoded a piece at a time: a character that a piece's end would cut in two
// goes whole into the next piece, and one that CP932 lacks is shown whole in the message.
TEST(ReportTest, ReportLongerThanOnePieceEncodesAsOneText) {
    // Asked of the encoder, so the cases stay at the real boundary if the piece size changes.
    const std::size_t piece = ReportPieceSize();
    struct Case {
        const char* character;
        const char* message;  // empty: the character encodes
    };
    const Case kCases[] = {
        {"あ", ""},
        {"｡", ""},
        {"¦", "レポートに Shift_JIS（CP932）で書けない文字「¦」があります。"},
        {"😀", "レポートに Shift_JIS（CP932）で書けない文字「😀」があります。"},
    };
    for (const Case& c : kCases) {
        // The character starts up to three bytes before the piece's end, or right at it.
        for (std::size_t before : {piece - 3, piece - 2, piece - 1, piece}) {
            SCOPED_TRACE(std::string(c.character) + " at " + std::to_string(before));
            ReportText report;
            // "あ" has three UTF-8 bytes: it just fits at piece - 3, is cut at piece - 2 and piece
            // - 1, and opens the next piece at piece. The four-byte emoji is cut at piece - 3 as
            // well. The text behind it shows that encoding goes on correctly after the boundary.
            report.text = std::string(before, 'a') + c.character + "城\r\n" + std::string(9, 'b');
            try {
                std::string bytes = EncodeReport(report);
                // Reached only when nothing was thrown, so a case that expects a message fails
                // here.
                EXPECT_STREQ(c.message, "");
                // EXPECT_TRUE keeps a mismatch from printing two texts longer than a piece.
                EXPECT_TRUE(bytes == Cp932(report.text) + "\r\n");
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(), c.message);
            }
        }
    }
}

const std::filesystem::path kCliData = std::filesystem::path(TEST_DATA_DIR) / "cli";

ReportText ReportOf(const std::string& scenarioFile) {
    ReportText report;
    BuildReport(ReadScenario(kCliData / scenarioFile), report);
    return report;
}

TEST(WholeReportTest, CleanScenarioGivesTwentyEmptySectionsInOrder) {
    std::string expected = kTitleBlock;
    for (std::string_view heading : kReportHeadings) {
        expected += "\r\n\r\n";
        expected += heading;
        // The nineteenth section prints its note between the heading and the none-line.
        if (heading == kReportHeadings[18]) {
            expected += "\r\n";
            expected += kUnusedVariableNote;
        }
        expected += "\r\n（該当なし）";
    }
    const ReportText report = ReportOf("clean.snr");
    EXPECT_EQ(report.text, expected);
    EXPECT_FALSE(report.hasEntryLines);
    EXPECT_EQ(EncodeReport(report), ReadFileBytes(kCliData / "clean.expected.report"));
}

TEST(WholeReportTest, ScenarioWithFindingsInEverySection) {
    const ReportText report = ReportOf("findings.snr");
    // Compared as text before encoding, so this expected file is UTF-8, unlike the CP932 bytes of
    // the clean report.
    EXPECT_EQ(report.text + "\r\n", ReadFileBytes(kCliData / "findings.expected.txt"));
    EXPECT_TRUE(report.hasEntryLines);
    for (std::string_view heading : kReportHeadings) {
        SCOPED_TRACE(heading);
        const std::size_t at = report.text.find("\r\n\r\n" + std::string(heading) + "\r\n");
        // Must stop the test: substr would throw on npos.
        ASSERT_NE(at, std::string::npos);
        // The text from at on starts with four line break bytes and the heading, so a none-line
        // directly below a 50-byte heading would be found at 54. One found later belongs further
        // down.
        EXPECT_NE(report.text.substr(at).find("\r\n（該当なし）"), 4 + heading.size());
    }
}

TEST(WholeReportTest, FirstMissingTableInReportOrderFailsTheRun) {
    struct Case {
        const char* name;
        std::string scenario;
        std::string_view description;
    };
    const std::string shiro = "Shiro {\nS1,城,A,0,0,0,0,0,0,0,0,0,0,NO,0,0,NO,0,0,D1\n}\n";
    const std::string route = "ShiroConnect {\nS1,S1,LAND\n}\n";
    const std::string daimyou = "Daimyou {\nD1,家\n}\n";
    const std::string bushou = "Bushou {\nB1,将,0,0,0,0,0,0,0,0,0,0,0,0,,0\n}\n";
    // The empty file lacks all four tables, yet only the Daimyou message is expected. The other
    // cases lack one table each, so the message shows which gap was noticed.
    const Case kCases[] = {
        {"an empty file", "", kNoDaimyouLine},
        {"no Daimyou line", (shiro + route + bushou), kNoDaimyouLine},
        {"daimyo but no castle", (daimyou + route + bushou), kNoShiroLine},
        {"castles but no route", (daimyou + shiro + bushou), kNoShiroConnectLine},
        {"no Bushou line", (daimyou + shiro + route), kNoBushouLine},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            ReportText report;
            BuildReport(ReadScenarioBytes(Cp932(c.scenario)), report);
            ADD_FAILURE() << "no error";
        } catch (const CheckError& error) {
            EXPECT_EQ(error.what(), c.description);
        }
    }
}

}  // namespace
