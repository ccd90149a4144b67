// The production report against a plain, literal build of it over thousands of generated
// scenarios, and that plain build itself against hand-written reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_order.h"
#include "checks/missing_tables.h"
#include "output/located_findings.h"
#include "scenario/check_error.h"
#include "tests/reference_checks.h"
#include "tests/scenario_generator.h"

namespace {

// Holds BuildReport against the plain build over seeds 0 to 2999, and the plain build against
// literal texts. OutcomeOf turns a build into a value that can be compared, Pieces cuts a report
// into its title block and sections, and Difference describes the first mismatch. Two further
// tests over the same seeds tie the JSON findings to the report lines and check that the scenarios
// reach each failure and both states of each section. The hand-written cases start from Tidy, a
// scenario without findings, and change only what they need.
constexpr std::uint32_t kSeeds = 3000;
// Ends the comparison after ten differing seeds, so that one broken check does not print thousands
// of sections.
constexpr int kMismatchesShown = 10;

// Held as std::string so that it can be joined to literals with + in the expected texts.
const std::string kNote(kUnusedVariableNote);

using Build = void (*)(const ScenarioTables&, ReportText&);

// What one build of the report came to: its text, or the description of its failure.
struct Outcome {
    // When this is set, text and hasEntryLines keep their defaults, so two failures are equal if
    // their descriptions are, whatever had been written before the throw.
    bool failed = false;
    std::string failure;
    std::string text;
    bool hasEntryLines = false;
    // The defaulted comparison covers all members, so one added later takes part by itself.
    bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(Build build, const ScenarioTables& tables) {
    Outcome outcome;
    // A new report for each build, since the builds append to what they are given.
    ReportText report;
    try {
        build(tables, report);
    } catch (const CheckError& error) {
        outcome.failed = true;
        outcome.failure = error.what();
        return outcome;
    } catch (const std::exception& error) {
        outcome.failed = true;
        // The prefix keeps another kind of exception from passing as equal to a CheckError with
        // the same message.
        outcome.failure = std::string("(not a CheckError) ") + error.what();
        return outcome;
    }
    outcome.text = report.text;
    outcome.hasEntryLines = report.hasEntryLines;
    return outcome;
}

// The title block, then each section from its heading on: a section opens with the only empty
// line of the report.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n\r\n", start);
        // For the last piece end is npos, and the huge count that results makes substr take
        // everything up to the end of the text.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        // Skips both CR LF pairs, so no piece begins or ends with the separator. Twenty separators
        // give 21 pieces, and the index of a piece is its section number, with the title block at
        // 0.
        start = end + 4;
    }
    return pieces;
}

// Meant for outcomes already known to differ; it does not test for equality itself.
std::string Difference(const Outcome& expected, const Outcome& actual) {
    // If either build failed there are no two reports to compare, so the message sets failure
    // against failure or against a report.
    if (expected.failed || actual.failed) {
        return "expected " +
               (expected.failed ? "failure \"" + expected.failure + "\""
                                : std::string("a report")) +
               ", BuildReport gave " +
               (actual.failed ? "failure \"" + actual.failure + "\"" : std::string("a report"));
    }
    const std::vector<std::string> want = Pieces(expected.text);
    const std::vector<std::string> got = Pieces(actual.text);
    // Runs to the end of the longer list, so a section that only one report has shows up as
    // "(missing)" on the other side.
    for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
        const std::string w = i < want.size() ? want[i] : "(missing)";
        const std::string g = i < got.size() ? got[i] : "(missing)";
        if (w != g) {
            return "section " + std::to_string(i) + " differs\nexpected:\n" + w +
                   "\nBuildReport:\n" + g;
        }
    }
    // Reached only when all pieces agree, which leaves the flag as the remaining difference
    // between two successful builds.
    return std::string("hasEntryLines expected ") + (expected.hasEntryLines ? "true" : "false");
}

TEST(ReferenceComparisonTest, BuildReportMatchesThePlainScansOnGeneratedScenarios) {
    int mismatches = 0;
    // The seed is the loop counter and is printed on a mismatch, so a single scenario can be
    // generated again from it.
    for (std::uint32_t seed = 0; seed < kSeeds && mismatches < kMismatchesShown; ++seed) {
        const ScenarioTables tables = GenerateScenario(seed);
        const Outcome expected = OutcomeOf(ReferenceBuildReport, tables);
        const Outcome actual = OutcomeOf(BuildReport, tables);
        if (expected == actual) continue;
        ++mismatches;
        ADD_FAILURE() << "seed " << seed << ": " << Difference(expected, actual);
    }
}

// The texts of the JSON document are the report's entry lines, section by section, so that the
// located formats can never tell another story than check.txt.
TEST(ReferenceComparisonTest, JsonFindingsAreTheReportsEntryLines) {
    // Second line of the route group finding. The test expects the JSON text to hold only the
    // first line, so this one is left out of the entries.
    const std::string routeGroupsNote = "他にも経路グループ同士が接続していない可能性があります。";
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        const ScenarioTables tables = GenerateScenario(seed);
        ReportText report;
        // Report and findings are made anew for each seed and linked before BuildReport runs, so
        // nothing carries over from the scenario before.
        LocatedFindings located(report.text);
        report.located = &located;
        try {
            BuildReport(tables, report);
        } catch (const CheckError&) {
            // A failed build has no finished sections to compare; its message is covered by the
            // comparison test above.
            continue;
        }
        const std::vector<std::string> pieces = Pieces(report.text);
        const auto document = nlohmann::json::parse(FindingsJson("s.snr", located));
        // A fatal check, because the loop below indexes pieces by section number up to
        // kSectionCount.
        ASSERT_EQ(pieces.size(), kSectionCount + 1) << "seed " << seed;
        for (int section = 1; section <= kSectionCount; ++section) {
            std::vector<std::string> entries;
            std::string_view rest = pieces[static_cast<std::size_t>(section)];
            // Drops the heading. If no CR LF follows it, find returns npos and min limits the cut
            // to the whole piece, which leaves nothing to loop over.
            rest.remove_prefix(std::min(rest.size(), rest.find("\r\n")));
            while (!rest.empty()) {
                // At the top of each pass rest starts with a CR LF, so two bytes go first; after
                // the line is taken, rest is empty or starts with the next CR LF.
                rest.remove_prefix(2);
                const std::string line(rest.substr(0, rest.find("\r\n")));
                rest.remove_prefix(line.size());
                // These three lines are fixed text rather than findings of their own, so they have
                // no counterpart in the document.
                if (line != "（該当なし）" && line != kNote && line != routeGroupsNote) {
                    entries.push_back(line);
                }
            }
            std::vector<std::string> texts;
            for (const auto& finding :
                 document["sections"][static_cast<std::size_t>(section - 1)]["findings"]) {
                texts.push_back(finding["text"].get<std::string>());
            }
            // Compares order and duplicates as well as content. The JSON array counts sections
            // from 0, hence the section - 1 above.
            ASSERT_EQ(texts, entries) << "seed " << seed << ", section " << section;
        }
    }
}

// The comparison is only as strong as the scenarios: each failure must come up, and each
// section both with and without findings.
TEST(ReferenceComparisonTest, GeneratedScenariosReachEveryFailureAndEveryFinding) {
    const std::vector<std::string> failures = {
        std::string(kNoDaimyouLine), std::string(kNoShiroLine), std::string(kNoShiroConnectLine),
        std::string(kNoBushouLine)};
    // Runs parallel to failures; a description that is not in that list raises no count.
    std::vector<int> failureCounts(failures.size(), 0);
    std::vector<int> withFindings(kReportHeadings.size(), 0);
    std::vector<int> withoutFindings(kReportHeadings.size(), 0);
    std::uint32_t reports = 0;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        // Running the plain build alone is enough here, as the first test already holds
        // BuildReport to the same outcomes.
        const Outcome outcome = OutcomeOf(ReferenceBuildReport, GenerateScenario(seed));
        if (outcome.failed) {
            for (std::size_t f = 0; f < failures.size(); ++f) {
                if (outcome.failure == failures[f]) ++failureCounts[f];
            }
            continue;
        }
        ++reports;
        const std::vector<std::string> pieces = Pieces(outcome.text);
        ASSERT_EQ(pieces.size(), kReportHeadings.size() + 1) << "seed " << seed;
        for (std::size_t s = 0; s < kReportHeadings.size(); ++s) {
            // The exact text of a section without findings; section 19 has its note line between
            // the heading and the closing line.
            const std::string nothing = std::string(kReportHeadings[s]) +
                                        (s + 1 == 19 ? "\r\n" + kNote : "") + "\r\n（該当なし）";
            // The condition picks one of the two vectors, and the increment then applies to its
            // element s.
            ++(pieces[s + 1] == nothing ? withoutFindings : withFindings)[s];
        }
    }
    // More than 2250 of the 3000 scenarios must give a full report, so that failures cannot crowd
    // out the section checks.
    EXPECT_GT(reports, kSeeds * 3 / 4);
    for (std::size_t f = 0; f < failures.size(); ++f) {
        EXPECT_GT(failureCounts[f], 0) << failures[f];
    }
    for (std::size_t s = 0; s < kReportHeadings.size(); ++s) {
        EXPECT_GT(withFindings[s], 0) << "section " << s + 1;
        EXPECT_GT(withoutFindings[s], 0) << "section " << s + 1;
    }
}

// Spelled out again instead of taken from the plain build, so that a change to the title there is
// noticed.
const std::string kTitleBlock = std::string(53, '*') +
                                "\r\nカザリオンシナリオ整合性確認ツール「ほろみねチェッカー」\r\n" +
                                std::string(53, '*');

// Two castles joined by a sea route, held by the one daimyo, and one ordinary general.
ScenarioTables Tidy() {
    ScenarioTables tables;
    tables.daimyouTable = {{"D1", "武田家"}};
    tables.shiroTable = {{.shiroId = "A", .shiroName = "甲城", .ownerDaimyou = "D1"},
                         {.shiroId = "B", .shiroName = " 乙城", .ownerDaimyou = "D1"}};
    tables.shiroConnectTable = {{"A", "B", "SEA"}};
    // These values keep sections 15 to 17 without findings: 100 guns against 300 ashigaru, a birth
    // in 1501 before the start year 1560, and a death in 1561 after the birth.
    tables.bushouTable = {{.bushouId = "B1",
                           .bushouName = "山本勘助",
                           .ashigaru = 300,
                           .guns = 100,
                           .birthYear = 1501,
                           .deathYear = 1561}};
    tables.startYear = 1560;
    // One setting is the highest count that section 20 accepts.
    tables.bgmCount = 1;
    return tables;
}

TEST(ReferenceReportTest, ReportWithoutFindingsHasEverySectionInOrder) {
    ReportText report;
    ReferenceBuildReport(Tidy(), report);
    // The whole report is compared as one literal, so the spaces after headings and the missing
    // line end after the last line are checked too.
    EXPECT_EQ(
        report.text,
        kTitleBlock +
            "\r\n\r\n■城がない大名は次のとおりです。\r\n（該当なし）"
            "\r\n\r\n■複数の大名に従属または臣従している大名は次のとおりです。\r\n（該当なし）"
            "\r\n\r\n■従属または臣従しているが、他の大名と不戦同盟関係にある大名は次のとおりで"
            "す。\r\n（該当なし）"
            "\r\n\r\n■従属または臣従しているが、他の大名の主家になっている大名は次のとおりで"
            "す。\r\n（該当なし）"
            "\r\n\r\n■交易先が設定されていない貿易港は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■貿易港ではないが交易船が設定されている城は次のとおりです｡ \r\n（該当な"
            "し）"
            "\r\n\r\n■経路が設定されていない城は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■経路グループが接続されていない内容は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■水路がないが海上拠点とされている城は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■水路がないが軍船が設定されている城は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■初期規模が最大規模より大きい城は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■初期石高が最大石高より大きい城は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■初期経済が最大経済より大きい城は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■初期鉱山が最大鉱山より大きい城は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■鉄砲数が足軽数より多い武将は次のとおりです｡\r\n（該当なし）"
            "\r\n\r\n■シナリオ開始年に年齢がマイナスの武将は次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■没年が生年より前の武将は次のとおりです｡（没年タイプ「不詳」は除く） "
            "\r\n（該当なし）"
            "\r\n\r\n■代入・加算・比較を行う条件イベントで、演算式または変数が設定されていな"
            "いものは次のとおりです｡ \r\n（該当なし）"
            "\r\n\r\n■条件イベントで、値がセットされているが使用されていない変数は次のとおり"
            "です｡ \r\n　（完全ではないので参考程度にしてください）\r\n（該当なし）"
            "\r\n\r\n■BGM設定の不具合は次のとおりです｡ \r\n（該当なし）");
    EXPECT_FALSE(report.hasEntryLines) << "the note line is no finding";
}

TEST(ReferenceReportTest, SectionsOfHandWrittenFindings) {
    const std::string kRouteFinding =
        "　の属する経路グループが接続していません。\r\n"
        "他にも経路グループ同士が接続していない可能性があります。";
    struct Case {
        const char* name;
        std::function<void(ScenarioTables&)> change;
        // Counted from 1 as in the headings, and also the index into pieces, where 0 is the title
        // block.
        std::size_t section;
        // The complete lines expected below the heading, so an additional finding in that section
        // fails the case as well.
        std::vector<std::string> lines;
    };
    const auto sixCastles = [](ScenarioTables& t) {
        t.shiroTable.clear();
        const char* names[] = {"甲城", "乙城", "丙城", "丁城", " 戊城", "己城"};
        for (int i = 0; i < 6; ++i) {
            // Gives the ids A to F. They are built at run time and so go through t.Keep, while the
            // names are literals that last for the whole run.
            t.shiroTable.push_back({.shiroId = t.Keep(std::string(1, static_cast<char>('A' + i))),
                                    .shiroName = names[i],
                                    .ownerDaimyou = "D1"});
        }
    };
    const Case kCases[] = {
        {"the first route and the first route outside its group",
         [&](ScenarioTables& t) {
             sixCastles(t);
             // From A–B the walk goes over B–C to D–C, which it enters by its second end. E–F is
             // the first route left; G–H is outside too but is not reported. The castle name with
             // a leading space gives the two spaces after 城E.
             t.shiroConnectTable = {{"A", "B", "LAND"},
                                    {"B", "C", "SEA"},
                                    {"D", "C", "LAND"},
                                    {"E", "F", "LAND"},
                                    {"G", "H", "LAND"}};
         },
         8,
         {"城A 甲城　の属する経路グループと城E  戊城　の属する経路グループが接続していません。",
          "他にも経路グループ同士が接続していない可能性があります。"}},
        {"the outside route is named by its first end",
         [&](ScenarioTables& t) {
             sixCastles(t);
             // F–E is reported by F, its shiroA, although E comes first in the castle table.
             t.shiroConnectTable = {
                 {"A", "B", "LAND"}, {"B", "C", "SEA"}, {"C", "D", "LAND"}, {"F", "E", "LAND"}};
         },
         8,
         {"城A 甲城　の属する経路グループと城F 己城　の属する経路グループが接続していません。",
          "他にも経路グループ同士が接続していない可能性があります。"}},
        {"an operand row without expression, twice",
         [](ScenarioTables& t) {
             // Rows one and three lack an expression and give one line each, though they are
             // identical. The lower-case kind in the middle matches no listed kind and gives none.
             t.eventTable = {{.eventName = "Event01",
                              .eventTitle = "Spring muster",
                              .kind = "CONDITION_EQUAL",
                              .variable = "Count"},
                             {.eventName = "Event01",
                              .eventTitle = "Spring muster",
                              .kind = "condition_equal",
                              .variable = "Count"},
                             {.eventName = "Event01",
                              .eventTitle = "Spring muster",
                              .kind = "CONDITION_EQUAL",
                              .variable = "Count"}};
         },
         18,
         {"Event01\tSpring muster", "Event01\tSpring muster"}},
        {"a space before the bracket stays in the name",
         [](ScenarioTables& t) {
             // The name becomes "Flag " with its space, which "Flag+1" does not contain, so it is
             // reported as unused. Count is found in the expression of its own row and is not
             // listed.
             t.eventTable = {{.eventName = "Event02",
                              .eventTitle = "春の陣",
                              .kind = "HAPPENING_DAINYUU",
                              .variable = "Flag [3]",
                              .expression = "1"},
                             {.eventName = "Event02",
                              .eventTitle = "春の陣",
                              .kind = "CONDITION_EQUAL",
                              .variable = "X",
                              .expression = "Flag+1"},
                             {.eventName = "Event03",
                              .eventTitle = "",
                              .kind = "HAPPENING_ADD",
                              .variable = "Count[2]",
                              .expression = "Count+1"}};
         },
         19,
         {kNote, "Event02\t春の陣\t変数名：Flag "}},
        {"a repeated BGM setting",
         [](ScenarioTables& t) { t.bgmCount = 3; },
         20,
         {"BGM設定が3回設定されています"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy of the tidy scenario, so the cases do not affect each
        // other.
        ScenarioTables tables = Tidy();
        c.change(tables);
        ReportText report;
        ReferenceBuildReport(tables, report);
        // Takes the heading from the shared array; its wording is checked by the literal report in
        // the test above.
        std::string section(kReportHeadings[c.section - 1]);
        for (const std::string& line : c.lines) section += "\r\n" + line;
        const std::vector<std::string> pieces = Pieces(report.text);
        ASSERT_EQ(pieces.size(), kReportHeadings.size() + 1);
        EXPECT_EQ(pieces[c.section], section);
        // Holds for all cases, as each one leaves at least one finding.
        EXPECT_TRUE(report.hasEntryLines);
    }
}

TEST(ReferenceReportTest, FailsAtTheFirstTableTheChecksNeed) {
    struct Case {
        const char* name;
        std::function<void(ScenarioTables&)> change;
        std::string_view failure;
    };
    const Case kCases[] = {
        {"no daimyo, nothing else either", [](ScenarioTables& t) { t = ScenarioTables(); },
         kNoDaimyouLine},
        {"daimyo without castles and routes",
         [](ScenarioTables& t) {
             // Both tables are empty, and the castle message wins because section 1 looks up
             // castles long before section 7 needs routes.
             t.shiroTable.clear();
             t.shiroConnectTable.clear();
         },
         kNoShiroLine},
        {"castles without routes and no general",
         [](ScenarioTables& t) {
             // Routes are needed from section 7 and generals from section 15, so the route message
             // comes first.
             t.shiroConnectTable.clear();
             t.bushouTable.clear();
         },
         kNoShiroConnectLine},
        {"no general", [](ScenarioTables& t) { t.bushouTable.clear(); }, kNoBushouLine},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables = Tidy();
        c.change(tables);
        ReportText report;
        try {
            ReferenceBuildReport(tables, report);
            // Reached only when the build returns normally, which would otherwise let the case
            // pass without any check.
            ADD_FAILURE() << "no failure";
        } catch (const CheckError& error) {
            // The std::string on one side makes this compare the characters of the message and not
            // two pointers.
            EXPECT_EQ(error.what(), std::string(c.failure));
        }
    }
}

}  // namespace
