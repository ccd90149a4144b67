// The report's title block, section layout and file bytes.
#include "checks/report.h"

#include <gtest/gtest.h>

#include "checks/report_file.h"
#include "tests/test_support.h"

namespace {

const std::string kAsterisks(53, '*');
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
        ReportSection section(report, "■見出し一｡ ");
        section.Finish();
    }
    EXPECT_FALSE(report.hasEntryLines);
    {
        ReportSection section(report, "■見出し二。");
        section.AddFixedLine("　（注記）");
        section.Finish();
    }
    EXPECT_FALSE(report.hasEntryLines) << "a fixed line is no finding";
    {
        ReportSection section(report, "■見出し三｡ ");
        section.AddEntry("S01\t 城一");
        section.AddEntry("S02\t城二");
        section.AddEntry("S01\t 城一");
        section.Finish();
    }
    EXPECT_TRUE(report.hasEntryLines);
    EXPECT_EQ(report.text, kTitleBlock +
                               "\r\n\r\n■見出し一｡ \r\n（該当なし）"
                               "\r\n\r\n■見出し二。\r\n　（注記）\r\n（該当なし）"
                               "\r\n\r\n■見出し三｡ \r\nS01\t 城一\r\nS02\t城二\r\nS01\t 城一");
}

TEST(ReportTest, FileBytesAreCp932WithOneFinalLineBreak) {
    ReportText report;
    AppendTitleBlock(report);
    EXPECT_EQ(EncodeReport(report), Cp932(kTitleBlock) + "\r\n");
}

TEST(ReportTest, HalfWidthAndDuplicatedCharactersEncodeAsWindowsDoes) {
    ReportText report;
    report.text = "｡ⅰ纊";  // U+FF61, and two characters CP932 has twice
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

}  // namespace
