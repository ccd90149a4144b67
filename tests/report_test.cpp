// The report's title block, section layout and file bytes.
#include "checks/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "checks/missing_tables.h"
#include "checks/report_file.h"
#include "scenario/check_error.h"
#include "scenario/scenario_reader.h"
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

// The twenty headings in the report's order, exactly as the report writes them.
const char* const kHeadings[] = {
    "■城がない大名は次のとおりです。",
    "■複数の大名に従属または臣従している大名は次のとおりです。",
    "■従属または臣従しているが、他の大名と不戦同盟関係にある大名は次のとおりです。",
    "■従属または臣従しているが、他の大名の主家になっている大名は次のとおりです。",
    "■交易先が設定されていない貿易港は次のとおりです｡ ",
    "■貿易港ではないが交易船が設定されている城は次のとおりです｡ ",
    "■経路が設定されていない城は次のとおりです｡ ",
    "■経路グループが接続されていない内容は次のとおりです｡ ",
    "■水路がないが海上拠点とされている城は次のとおりです｡ ",
    "■水路がないが軍船が設定されている城は次のとおりです｡ ",
    "■初期規模が最大規模より大きい城は次のとおりです｡ ",
    "■初期石高が最大石高より大きい城は次のとおりです｡ ",
    "■初期経済が最大経済より大きい城は次のとおりです｡ ",
    "■初期鉱山が最大鉱山より大きい城は次のとおりです｡ ",
    "■鉄砲数が足軽数より多い武将は次のとおりです｡",
    "■シナリオ開始年に年齢がマイナスの武将は次のとおりです｡ ",
    "■没年が生年より前の武将は次のとおりです｡（没年タイプ「不詳」は除く） ",
    "■代入・加算・比較を行う条件イベントで、演算式または変数が設定されていないものは次のとおりです｡"
    " ",
    "■条件イベントで、値がセットされているが使用されていない変数は次のとおりです｡ ",
    "■BGM設定の不具合は次のとおりです｡ ",
};

const std::filesystem::path kCliData = std::filesystem::path(TEST_DATA_DIR) / "cli";

ReportText ReportOf(const std::string& scenarioFile) {
    ReportText report;
    BuildReport(ReadScenario(kCliData / scenarioFile), report);
    return report;
}

TEST(WholeReportTest, CleanScenarioGivesTwentyEmptySectionsInOrder) {
    std::string expected = kTitleBlock;
    for (const char* heading : kHeadings) {
        expected += std::string("\r\n\r\n") + heading;
        if (std::string_view(heading).find("使用されていない変数") != std::string_view::npos) {
            expected += "\r\n　（完全ではないので参考程度にしてください）";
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
    EXPECT_EQ(report.text + "\r\n", ReadFileBytes(kCliData / "findings.expected.txt"));
    EXPECT_TRUE(report.hasEntryLines);
    for (const char* heading : kHeadings) {
        SCOPED_TRACE(heading);
        const std::size_t at = report.text.find(std::string("\r\n\r\n") + heading + "\r\n");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(report.text.substr(at).find("\r\n（該当なし）"), 4 + std::strlen(heading));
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
