// The castle value checks: waterways for sea bases and warships, initial values and maximums.
#include "checks/shiro_value_checks.h"

#include <gtest/gtest.h>

#include <limits>

#include "checks/missing_tables.h"
#include "scenario/scenario_reader.h"
#include "tests/check_test_support.h"
#include "tests/failure_of.h"
#include "tests/test_support.h"

namespace {

// Both headings are compared as whole strings, so the half-width stop and the trailing space are
// part of what the checks must produce.
constexpr const char* kSeaBase = "■水路がないが海上拠点とされている城は次のとおりです｡ ";
constexpr const char* kWarships = "■水路がないが軍船が設定されている城は次のとおりです｡ ";

// The name starts with a space on purpose: the expected lines, such as "S1\t 城", show that it must
// reach the report untrimmed. Columns not set here keep their defaults.
ShiroRow Castle(const char* id, bool isSeaBase, std::int32_t warships) {
    return {.shiroId = id, .shiroName = " 城", .warships = warships, .isSeaBase = isSeaBase};
}

// Each case puts one route between a LAND and a RIVER row that stay the same, so a check that took
// any route, or RIVER, for a waterway would drop S2 and S3 from the lists. A SEA route clears the
// castles at both its ends: with S1 to S2 only S3 is left in either list. X in the third case is
// no castle of the table, yet S3 at the other end still counts.
TEST(WaterwayChecksTest, SeaBasesAndWarshipsNeedASeaRoute) {
    struct Case {
        const char* name;
        ShiroConnectRow route;
        std::vector<std::string> seaBase;
        std::vector<std::string> warships;
    };
    // S1 is a sea base, S2 has warships, S3 is both, S4 neither; S5 has -1 warships.
    const Case kCases[] = {
        {"no sea route", {"S1", "S4", "LAND"}, {"S1\t 城", "S3\t 城"}, {"S2\t 城", "S3\t 城"}},
        {"a sea route from S1 and S2", {"S1", "S2", "SEA"}, {"S3\t 城"}, {"S3\t 城"}},
        {"a sea route to S3", {"X", "S3", "SEA"}, {"S1\t 城"}, {"S2\t 城"}},
        {"a kind in lower case is no waterway",
         {"S1", "S3", "sea"},
         {"S1\t 城", "S3\t 城"},
         {"S2\t 城", "S3\t 城"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        // S5 is expected in no list, so a negative count of warships is treated as having none.
        tables.shiroTable = {Castle("S1", true, 0), Castle("S2", false, 1), Castle("S3", true, 7),
                             Castle("S4", false, 0), Castle("S5", false, -1)};
        tables.shiroConnectTable = {{"S4", "S5", "LAND"}, c.route, {"S2", "S3", "RIVER"}};
        EXPECT_EQ(SectionsOf(CheckSeaBaseWithoutWaterway, tables),
                  (std::vector<Section>{{kSeaBase, c.seaBase}}));
        EXPECT_EQ(SectionsOf(CheckWarshipsWithoutWaterway, tables),
                  (std::vector<Section>{{kWarships, c.warships}}));
    }
}

// The steps build on one another: no castles fail first, then a castle that needs no waterway
// passes although there are no routes, and only S2, a sea base with a warship, makes the empty
// route table a failure.
TEST(WaterwayChecksTest, FailOnlyWhereAWaterwayMustBeLookedFor) {
    ScenarioTables tables;
    EXPECT_EQ(FailureOf([&] { SectionsOf(CheckSeaBaseWithoutWaterway, tables); }), kNoShiroLine);
    EXPECT_EQ(FailureOf([&] { SectionsOf(CheckInitialAboveMaximum, tables); }), kNoShiroLine);
    tables.shiroTable = {Castle("S1", false, 0)};
    EXPECT_EQ(SectionLines(CheckSeaBaseWithoutWaterway, tables), kNone);
    EXPECT_EQ(SectionLines(CheckWarshipsWithoutWaterway, tables), kNone);
    tables.shiroTable.push_back(Castle("S2", true, 1));
    EXPECT_EQ(FailureOf([&] { SectionsOf(CheckSeaBaseWithoutWaterway, tables); }),
              kNoShiroConnectLine);
    EXPECT_EQ(FailureOf([&] { SectionsOf(CheckWarshipsWithoutWaterway, tables); }),
              kNoShiroConnectLine);
}

// S1 holds the equal pair, 5 and 5, which is not listed. S3 holds the extremes: kMax above kMin is
// listed for the economy, while kMin against kMax is not for the mine. An unsigned comparison or
// the sign of a wrapped 32-bit difference would turn both results round.
TEST(InitialAboveMaximumTest, EachPairIsComparedStrictlyAsSignedNumbers) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    ScenarioTables tables;
    tables.shiroTable = {
        {.shiroId = "S1", .shiroName = "等しい", .maxScale = 5, .initialScale = 5},
        {.shiroId = "S2",
         .shiroName = " 一つ多い",
         .maxScale = 5,
         .initialScale = 6,
         .maxKokudaka = -2,
         .initialKokudaka = -1},
        {.shiroId = "S3",
         .shiroName = "両端",
         .maxEconomy = kMin,
         .initialEconomy = kMax,
         .maxMine = kMax,
         .initialMine = kMin},
        {.shiroId = "S4",
         .shiroName = "全部",
         .maxScale = 0,
         .initialScale = 1,
         .maxKokudaka = 0,
         .initialKokudaka = 1,
         .maxEconomy = 0,
         .initialEconomy = 1,
         .maxMine = -1,
         .initialMine = 0},
    };
    // The order of the sections is compared too: scale, kokudaka, economy, mine.
    EXPECT_EQ(
        SectionsOf(CheckInitialAboveMaximum, tables),
        (std::vector<Section>{
            {"■初期規模が最大規模より大きい城は次のとおりです｡ ", {"S2\t 一つ多い", "S4\t全部"}},
            {"■初期石高が最大石高より大きい城は次のとおりです｡ ", {"S2\t 一つ多い", "S4\t全部"}},
            {"■初期経済が最大経済より大きい城は次のとおりです｡ ", {"S3\t両端", "S4\t全部"}},
            {"■初期鉱山が最大鉱山より大きい城は次のとおりです｡ ", {"S4\t全部"}},
        }));
}

TEST(InitialAboveMaximumTest, FieldsAreReadAsRoundedNumbers) {
    struct Case {
        const char* name;
        const char* scale;  // fields 3 and 4 of the Shiro line
        std::vector<std::string> lines;
    };
    // 10.6 against 10 tells rounding from truncation, since a truncated 10 would not be above the
    // maximum.
    const Case kCases[] = {
        {"both empty", " , ", kNone},
        {"10.4 rounds to 10", "10, 10.4", kNone},
        {"10.6 rounds to 11", "10, 10.6", {"S1\t城"}},
        {"not numeric reads 0", "abc, 1", {"S1\t城"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The maximum comes before the initial value in the line; the pairs after them are all
        // zeros, so only the scale can be reported.
        const ScenarioTables tables =
            ReadScenarioBytes(Cp932(std::string("Shiro {\nS1,城,HIRAJIRO,") + c.scale +
                                    ",0,0,0,0,0,0,0,0,NO,0,0,NO,0,0,D1\n}\n"));
        // Section 0 is the scale's, and it is there even when no castle is listed.
        EXPECT_EQ(SectionsOf(CheckInitialAboveMaximum, tables)[0].lines, c.lines);
    }
}

}  // namespace
