// A scenario of a few megabytes read from its CP932 text and checked: the report against the
// plain reference build over the tables read, and the tables read against the lines written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "checks/check_order.h"
#include "scenario/scenario_reader.h"
#include "tests/reference_checks.h"
#include "tests/test_support.h"

namespace {

// A seeded scenario of every section, Japanese names and texts, and a few findings of each
// kind, large enough that reading it takes several batches of lines and blocks of texts.
class LargeScenario {
public:
    std::string Text() {
        Line("// generated for the test");
        Line("StartYear: 1560");
        Line("BGM: \"haru.mid\"");
        Line("Daimyou {");
        for (int d = 0; d < 300; ++d) Line("\tD" + N(d) + ", " + Pick(kHouses) + N(d));
        Line("}");
        Line("Doumei {");
        for (int d = 0; d + 1 < 300; d += 2) {
            // Every thirtieth tie names a vassal a second time; some vassals are at peace.
            Line("\tD" + N(d) + ", " + (d % 8 == 6 ? "FUSEN" : "JUUZOKU") + ", D" +
                 N(d % 30 == 0 ? 1 : d + 1));
        }
        Line("}");
        Line("Shiro {");
        for (int i = 0; i < kCastles; ++i) Castle(i);
        Line("}");
        Line("ShiroConnect {");
        for (int i = 1; i < kCastles; ++i) {
            // Castles 7 mod 100 have no route; the last twenty form a group of their own.
            if (i % 100 == 7) continue;
            const int other = i >= kCastles - 20 ? i - 1 : (i - 1 - Below(i < 30 ? i : 30));
            if (other % 100 == 7 || (i >= kCastles - 20 && i == kCastles - 20)) continue;
            Line("\tS" + N(i) + ", S" + N(other) + ", " + (i % 40 == 0 ? "SEA" : "LAND") + ", 1");
        }
        Line("}");
        Line("TradingPartner {");
        for (int p = 0; p < 20; ++p) Line("\tT" + N(p) + ", " + Pick(kPlaces) + "商人");
        Line("}");
        Line("TradingPort {");
        for (int p = 0; p < 20; ++p) {
            std::string line = "\tT" + N(p);
            for (int k = 0; k < 8; ++k) line += ", S" + N(Below(kCastles));
            Line(line + (p % 5 == 0 ? ", &+" : ""));
        }
        Line("}");
        Line("Bushou {");
        for (int i = 0; i < kGenerals; ++i) General(i);
        Line("}");
        for (int e = 0; e < kEvents; ++e) Event(e);
        return Cp932(text);
    }

private:
    static constexpr int kCastles = 4000;
    static constexpr int kGenerals = 6000;
    static constexpr int kEvents = 2500;
    static constexpr const char* kHouses[] = {"鷹森家", "朝霧家", "白峰家", "黒川家"};
    static constexpr const char* kPlaces[] = {"浜崎", "霧ヶ峰", "白石", "月見", "高遠"};
    static constexpr const char* kGiven[] = {"義道", "宗資", "景時", "重綱", "千代丸"};
    static constexpr const char* kSentences[] = {
        "鷹森義道は浜崎の港に兵を集め、黒川家を討つべく出陣を命じた。",
        "朝霧家は不戦の約定を守れるのか……。", "城下には商人が集い、Flag7 の噂が流れた。"};

    static std::string N(int number) { return std::to_string(number); }
    int Below(int bound) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
    }
    template <std::size_t n>
    const char* Pick(const char* const (&texts)[n]) {
        return texts[Below(static_cast<int>(n))];
    }
    void Line(const std::string& line) { text += line + "\r\n"; }

    void Castle(int i) {
        const int most = 2 + Below(8);
        // One castle in fifty starts above its maximum, one in forty is a sea base.
        const int initial = i % 50 == 0 ? most + 1 : most - Below(2);
        Line("\tS" + N(i) + ", " + Pick(kPlaces) + "城, HIRAJIRO, " + N(most) + ", " +
             N(initial) + ", 500, 400, 10000, 8000, 60, 50, 300, " + N(Below(300)) +
             (i % 10 == 3 ? ",YES, 2" : ",NO, 0") + ", " + (i % 40 == 20 ? "3,YES" : "0,NO") +
             ", 1, 2, D" + N(Below(290)));
    }

    void General(int i) {
        const int birth = 1500 + Below(70);
        const int ashigaru = 300 + Below(3000);
        Line("\tB" + N(i) + ", " + Pick(kHouses) + Pick(kGiven) + ", D1, S1, 50, 50, 50, 50, " +
             "BUSHOU, 90, " + N(ashigaru) + ", " + N(i % 97 == 0 ? ashigaru + 1 : 10) + ", " +
             N(birth) + ", " + N(i % 89 == 0 ? birth - 1 : birth + 40) +
             (i % 7 == 0 ? ", UNKNOWN, " : ", FIXED, ") + N(i % 13 == 0 ? 1 : 0) + ", 100");
    }

    void Event(int e) {
        Line("Ev" + N(e) + " {");
        Line("\tTitle: \"" + std::string(Pick(kSentences)) + "\"");
        Line("\tCondition {");
        Line("\t\tCONDITION_DATE, 1560, 5, 0, 0, ,");
        if (e > 0) Line("\t\tCONDITION_EQUAL, 0, 0, 0, 0, Flag" + N(e - 1) + ", 1");
        // One comparison in sixty lacks its expression.
        Line("\t\tCONDITION_LARGE, VARIABLE, 0, 0, 0, Kassen[" + N(Below(4)) + "], " +
             (e % 60 == 0 ? "" : "2"));
        Line("\t}");
        Line("\tMessage {");
        Line("\t\t" + std::string(Pick(kSentences)) + Pick(kSentences));
        Line("\t}");
        Line("\tHappening {");
        // One variable in thirty is set and never used.
        Line("\t\tHAPPENING_DAINYUU, 0, 0, 0, 0, 0, 0, " + std::string(e % 30 == 29 ? "Lost" : "Flag") +
             N(e) + ", 1");
        Line("\t\tHAPPENING_ADD, 0, 0, 0, 0, 0, 0, Kassen[" + N(Below(4)) + "], 1");
        Line("\t}");
        Line("}");
    }

    std::uint64_t state = 12345;
    std::string text;
};

TEST(LargeScenarioTest, ReportOfAScenarioOfSeveralMegabytesMatchesThePlainScans) {
    const std::string text = LargeScenario().Text();
    ASSERT_GT(text.size(), 2'000'000u) << "several batches of lines";
    const ScenarioTables tables = ReadScenarioBytes(text);
    EXPECT_EQ(tables.shiroTable.size(), 4000u);
    EXPECT_EQ(tables.bushouTable.size(), 6000u);
    EXPECT_EQ(tables.eventTable.size(), 2500u * 6 - 1);
    EXPECT_EQ(tables.eventTable[tables.eventTable.size() - 1].eventName, "Ev2499");
    ReportText expected;
    ReferenceBuildReport(tables, expected);
    ReportText actual;
    BuildReport(tables, actual);
    EXPECT_TRUE(actual.text == expected.text) << "the reports differ";
    EXPECT_EQ(actual.hasEntryLines, expected.hasEntryLines);
    // The sections of the findings the scenario was written with have entries, so the
    // comparison covers them.
    for (std::size_t section : {2u, 7u, 8u, 9u, 11u, 15u, 17u, 18u, 19u}) {
        SCOPED_TRACE("section " + std::to_string(section));
        const std::string heading(kReportHeadings[section - 1]);
        std::size_t at = actual.text.find("\r\n" + heading + "\r\n");
        ASSERT_NE(at, std::string::npos);
        at += heading.size() + 4;
        if (section == 19) at += kUnusedVariableNote.size() + 2;
        EXPECT_NE(actual.text.substr(at, std::string_view("（該当なし）").size()), "（該当なし）");
    }
}

}  // namespace
