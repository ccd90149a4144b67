// The BGM check: one line after the heading, decided by the count of BGM lines alone.
#include "checks/bgm_check.h"

#include <gtest/gtest.h>

#include "scenario/scenario_reader.h"
#include "tests/check_test_support.h"
#include "tests/test_support.h"

namespace {

// The letter-case row comes to 2: "BGM: a" and the padded "  BGM  " count, so neither a colon nor
// a value is needed, while "bgm", "BGMX" and the commented-out line do not. A line inside a
// Message section counts like one outside it.
TEST(BgmCheckTest, TheCountOfBgmLinesDecides) {
    struct Case {
        const char* name;
        const char* scenario;
        std::vector<std::string> lines;
    };
    const Case kCases[] = {
        {"none", "StartYear: 1560\n", kNone},
        {"one", "BGM: a.mid\n", kNone},
        {"two with the same value", "BGM: a.mid\nBGM: a.mid\n", {"BGM設定が2回設定されています"}},
        {"one inside a Message section",
         "BGM: a.mid\nEv {\nTitle: t\nMessage {\n BGM : b\n}\n",
         {"BGM設定が2回設定されています"}},
        {"other letter case, more characters, a comment",
         "BGM: a\nbgm: b\nBGMX: c\n// BGM: d\n  BGM  \n",
         {"BGM設定が2回設定されています"}},
        {"ten",
         "BGM\nBGM\nBGM\nBGM\nBGM\nBGM\nBGM\nBGM\nBGM\nBGM\n",
         {"BGM設定が10回設定されています"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The heading is compared whole, with its trailing space, and is expected even when there
        // is nothing to report under it.
        EXPECT_EQ(SectionsOf(CheckBgm, ReadScenarioBytes(Cp932(c.scenario))),
                  (std::vector<Section>{{"■BGM設定の不具合は次のとおりです｡ ", c.lines}}));
    }
}

TEST(BgmCheckTest, LargestCountIsWrittenInFull) {
    ScenarioTables tables;
    // Set directly, because reaching the largest signed 32-bit value through the reader would take
    // that many BGM lines.
    tables.bgmCount = 2147483647;
    EXPECT_EQ(SectionLines(CheckBgm, tables),
              std::vector<std::string>{"BGM設定が2147483647回設定されています"});
}

}  // namespace
