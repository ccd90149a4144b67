// The daimyo relation checks: vassal ties against ties and alliances.
#include "checks/daimyou_checks.h"

#include <gtest/gtest.h>

#include "tests/check_test_support.h"

namespace {

// Runs the three vassal checks on the same small set of daimyo and compares each whole section,
// heading included. A case supplies ties and alliance members; the table of four daimyo stays
// fixed, so the expected lines differ only through those two inputs. The checks read the ties from
// different sides: how often a daimyo is the subordinate, whether a subordinate is in an alliance,
// and whether a subordinate is also a master.
TEST(SubordinationChecksTest, TiesAgainstTiesAndAlliances) {
    struct Case {
        const char* name;
        // Each tie is the master's id followed by the subordinate's: {"D1", "D2"} puts D2 under
        // D1.
        SubordinationTies ties;
        // A flat list of ids without partners, so an alliance with the daimyo's own master counts
        // like any other.
        FusenMembers fusen;
        std::vector<std::string> severalMasters;
        std::vector<std::string> inFusen;
        std::vector<std::string> asMaster;
    };
    // Ties are counted, not distinct masters, so the same tie given twice lists D2. In the last
    // case D4 is a master but has no master itself, which keeps it out of all three lists.
    const Case kCases[] = {
        {"no Doumei section", {}, {}, kNone, kNone, kNone},
        {"alliances but no ties", {}, {"D2", "D3"}, kNone, kNone, kNone},
        {"one tie", {{"D1", "D2"}}, {}, kNone, kNone, kNone},
        {"two masters", {{"D1", "D2"}, {"D3", "D2"}}, {}, {"D2\t 二"}, kNone, kNone},
        {"the same master twice", {{"D1", "D2"}, {"D1", "D2"}}, {}, {"D2\t 二"}, kNone, kNone},
        {"ties but no FUSEN line",
         {{"D1", "D2"}, {"D3", "D2"}, {"D2", "D4"}},
         {},
         {"D2\t 二"},
         kNone,
         {"D2\t 二"}},
        {"alliance with its own master", {{"D1", "D2"}}, {"D1", "D2"}, kNone, {"D2\t 二"}, kNone},
        {"a master in an alliance is no subordinate", {{"D1", "D2"}}, {"D1"}, kNone, kNone, kNone},
        {"a chain of three", {{"D1", "D2"}, {"D2", "D3"}}, {}, kNone, kNone, {"D2\t 二"}},
        {"its own master", {{"D1", "D1"}}, {}, kNone, kNone, {"D1\t一"}},
        {"ids without a daimyo row",
         {{"X", "Y"}, {"Z", "Y"}, {"Y", "W"}},
         {"Y"},
         kNone,
         kNone,
         kNone},
        {"id in other letter case",
         {{"D1", "d2"}, {"D3", "d2"}, {"d2", "D4"}},
         {"d2"},
         kNone,
         kNone,
         kNone},
        {"several matches give one entry",
         {{"D1", "D2"}, {"D3", "D2"}, {"D2", "D4"}, {"D2", "D4"}},
         {"D2", "D2", "D4"},
         {"D2\t 二", "D4\t四"},
         {"D2\t 二", "D4\t四"},
         {"D2\t 二"}},
        {"entries in the order of the Daimyou lines",
         {{"D4", "D3"}, {"D1", "D3"}, {"D1", "D2"}, {"D4", "D2"}, {"D2", "D1"}, {"D3", "D1"}},
         {"D3", "D1"},
         {"D1\t一", "D2\t 二", "D3\t三 "},
         {"D1\t一", "D3\t三 "},
         {"D1\t一", "D2\t 二", "D3\t三 "}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        // Ids match by exact letters, and an id without a row here is not listed. The spaces in
        // two names must reach the report untrimmed.
        tables.daimyouTable = {{"D1", "一"}, {"D2", " 二"}, {"D3", "三 "}, {"D4", "四"}};
        tables.subordinationTies = c.ties;
        tables.fusenMembers = c.fusen;
        EXPECT_EQ(
            SectionsOf(CheckSeveralMasters, tables),
            (std::vector<Section>{
                {"■複数の大名に従属または臣従している大名は次のとおりです。", c.severalMasters}}));
        EXPECT_EQ(SectionsOf(CheckSubordinateInFusen, tables),
                  (std::vector<Section>{{"■従属または臣従しているが、他の大名と不戦同盟関係に"
                                         "ある大名は次のとおりです。",
                                         c.inFusen}}));
        EXPECT_EQ(SectionsOf(CheckSubordinateAsMaster, tables),
                  (std::vector<Section>{{"■従属または臣従しているが、他の大名の主家になって"
                                         "いる大名は次のとおりです。",
                                         c.asMaster}}));
    }
}

}  // namespace
