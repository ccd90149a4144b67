// The general checks: guns against ashigaru, birth against the start year, death against birth.
#include "checks/bushou_checks.h"

#include <gtest/gtest.h>

#include <limits>

#include "checks/missing_tables.h"
#include "tests/check_test_support.h"
#include "tests/failure_of.h"

namespace {

// Each limit is strict, so equal values pass: 5 guns for 5 ashigaru, birth in the start year,
// death in the year of birth. An ageCheckExempt of 1 or -1 lifts the age condition, and a
// deathYearType of exactly "UNKNOWN" lifts the death condition; "unknown" does not.
TEST(BushouChecksTest, EachRowAgainstTheThreeConditions) {
    struct Case {
        const char* name;
        std::int32_t startYear;
        BushouRow bushou;
        bool moreGuns;
        bool negativeAge;
        bool deathBeforeBirth;
    };
    // Fields that a row leaves out keep the defaults of BushouRow. The "extremes" row guards
    // against comparing by subtraction: the smallest 32-bit value minus the largest would wrap to
    // 1, and the row would look in order for all three checks.
    const Case kCases[] = {
        {"all empty", 0, {}, false, false, false},
        {"equal guns and ashigaru", 1560, {.ashigaru = 5, .guns = 5}, false, false, false},
        {"one gun more", 1560, {.ashigaru = 5, .guns = 6}, true, false, false},
        {"negative counts", 1560, {.ashigaru = -5, .guns = -1}, true, false, false},
        {"born in the start year",
         1560,
         {.birthYear = 1560, .deathYear = 1600},
         false,
         false,
         false},
        {"born a year after it", 1560, {.birthYear = 1561, .deathYear = 1600}, false, true, false},
        {"exempt",
         1560,
         {.birthYear = 1561, .deathYear = 1600, .ageCheckExempt = 1},
         false,
         false,
         false},
        {"exempt by -1",
         1560,
         {.birthYear = 1561, .deathYear = 1600, .ageCheckExempt = -1},
         false,
         false,
         false},
        {"no StartYear line", 0, {.birthYear = 1, .deathYear = 1}, false, true, false},
        {"negative start year", -5, {}, false, true, false},
        {"dead a year before birth",
         1560,
         {.birthYear = 1530, .deathYear = 1529},
         false,
         false,
         true},
        {"unknown death year",
         1560,
         {.birthYear = 1530, .deathYear = 0, .deathYearType = "UNKNOWN"},
         false,
         false,
         false},
        {"unknown in lower case",
         1560,
         {.birthYear = 1530, .deathYear = 0, .deathYearType = "unknown"},
         false,
         false,
         true},
        {"dead in the year of birth",
         1560,
         {.birthYear = 1530, .deathYear = 1530},
         false,
         false,
         false},
        {"extremes",
         std::numeric_limits<std::int32_t>::min(),
         {.ashigaru = std::numeric_limits<std::int32_t>::min(),
          .guns = std::numeric_limits<std::int32_t>::max(),
          .birthYear = std::numeric_limits<std::int32_t>::max(),
          .deathYear = std::numeric_limits<std::int32_t>::min()},
         true,
         true,
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        tables.startYear = c.startYear;
        BushouRow bushou = c.bushou;
        bushou.bushouId = "B1";
        // The spaces around the name must come out unchanged in the listed line, so the name is
        // not trimmed on its way to the report.
        bushou.bushouName = " 武将 ";
        tables.bushouTable = {bushou};
        const std::vector<std::string> found = {"B1\t 武将 "};
        // All three checks run on every row, so a row meant for one condition also proves that the
        // other two stay quiet about it.
        EXPECT_EQ(SectionsOf(CheckMoreGunsThanAshigaru, tables),
                  (std::vector<Section>{{"■鉄砲数が足軽数より多い武将は次のとおりです｡",
                                         c.moreGuns ? found : kNone}}));
        EXPECT_EQ(SectionsOf(CheckNegativeAge, tables),
                  (std::vector<Section>{{"■シナリオ開始年に年齢がマイナスの武将は次のとおりです｡ ",
                                         c.negativeAge ? found : kNone}}));
        EXPECT_EQ(SectionsOf(CheckDeathBeforeBirth, tables),
                  (std::vector<Section>{
                      {"■没年が生年より前の武将は次のとおりです｡（没年タイプ「不詳」は除く） ",
                       c.deathBeforeBirth ? found : kNone}}));
    }
}

// The first row has 2 guns for 1 ashigaru and the third 9 for 0, so both are listed although id
// and name are the same. B1, with 1 gun for 2, is left out. Merging equal ids or sorting them
// would break the expected list.
TEST(BushouChecksTest, RowsAreListedInTheirOrderAndSeparately) {
    ScenarioTables tables;
    tables.bushouTable = {{.bushouId = "B2", .bushouName = "二", .ashigaru = 1, .guns = 2},
                          {.bushouId = "B1", .bushouName = "一", .ashigaru = 2, .guns = 1},
                          {.bushouId = "B2", .bushouName = "二", .ashigaru = 0, .guns = 9}};
    EXPECT_EQ(SectionLines(CheckMoreGunsThanAshigaru, tables),
              (std::vector<std::string>{"B2\t二", "B2\t二"}));
}

// With an empty bushouTable each check has to fail with kNoBushouLine rather than write a section
// that says nothing was found. The result of SectionsOf is dropped because only the failure
// matters here.
TEST(BushouChecksTest, FailWithoutBushouLines) {
    for (Check check : {CheckMoreGunsThanAshigaru, CheckNegativeAge, CheckDeathBeforeBirth}) {
        EXPECT_EQ(FailureOf([&] { SectionsOf(check, ScenarioTables{}); }), kNoBushouLine);
    }
}

}  // namespace
