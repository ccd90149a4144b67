// The trade checks: trade ports against the TradingPort entries, and trade ships.
#include "checks/trade_checks.h"

#include <gtest/gtest.h>

#include "checks/missing_tables.h"
#include "tests/check_test_support.h"
#include "tests/failure_of.h"

namespace {

// Runs the two trade checks on small castle tables and compares whole sections, heading and lines
// together. One check lists trade ports that have no TradingPort entry, the other lists castles
// that have ships but are no port. Both run on the same tables in each case, so a case also shows
// what the other check leaves out. The last test covers an empty castle table.
constexpr const char* kWithoutPartner = "■交易先が設定されていない貿易港は次のとおりです｡ ";
constexpr const char* kShipsWithoutPort =
    "■貿易港ではないが交易船が設定されている城は次のとおりです｡ ";

// The name starts with a space, which the expected lines keep after the TAB: "S1\t 城".
ShiroRow Castle(const char* id, bool isTradePort, std::int32_t tradeShips) {
    return {
        .shiroId = id, .shiroName = " 城", .isTradePort = isTradePort, .tradeShips = tradeShips};
}

TEST(TradeChecksTest, PortsAgainstEntriesAndShipsAgainstPorts) {
    struct Case {
        const char* name;
        ShiroTable castles;
        TradingPortList ports;
        std::vector<std::string> withoutPartner;
        std::vector<std::string> shipsWithoutPort;
    };
    // Ids match by exact letter case, so the entry "s1" does not serve castle S1. Rows are judged
    // one by one: S1 given twice without an entry is listed twice. Ships count from 1 up, so 0 and
    // -3 list nothing. The entry "X" or "S9" matches no castle but keeps the list from being
    // empty, without which the partner check examines nothing.
    const Case kCases[] = {
        {"no TradingPort section examines no castle", {Castle("S1", true, 0)}, {}, kNone, kNone},
        {"a port with an entry", {Castle("S1", true, 2)}, {"S1"}, kNone, kNone},
        {"a port whose entry is in other letter case",
         {Castle("S1", true, 0)},
         {"s1", ""},
         {"S1\t 城"},
         kNone},
        {"a port entered several times", {Castle("S1", true, 0)}, {"S1", "S1", "S2"}, kNone, kNone},
        {"an entry for a castle that is no port", {Castle("S1", false, 0)}, {"S1"}, kNone, kNone},
        {"an entry for a non-port with ships",
         {Castle("S1", false, 1)},
         {"S1"},
         kNone,
         {"S1\t 城"}},
        {"ships 0 and below",
         {Castle("S1", false, 0), Castle("S2", false, -3)},
         {"X"},
         kNone,
         kNone},
        {"two rows with the same id",
         {Castle("S1", true, 0), Castle("S2", false, 5), Castle("S1", true, 0)},
         {"S9"},
         {"S1\t 城", "S1\t 城"},
         {"S2\t 城"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        tables.shiroTable = c.castles;
        tables.tradingPortList = c.ports;
        // Exactly one section is expected from each check, with its heading even where no castle
        // is listed.
        EXPECT_EQ(SectionsOf(CheckTradePortWithoutPartner, tables),
                  (std::vector<Section>{{kWithoutPartner, c.withoutPartner}}));
        EXPECT_EQ(SectionsOf(CheckTradeShipsWithoutPort, tables),
                  (std::vector<Section>{{kShipsWithoutPort, c.shipsWithoutPort}}));
    }
}

TEST(TradeChecksTest, WithoutCastlesOnlyTheChecksThatExamineThemFail) {
    ScenarioTables tables;
    // With no entries the partner check ends before it needs castles, while the ship check needs
    // them regardless.
    EXPECT_EQ(SectionLines(CheckTradePortWithoutPartner, tables), kNone);
    EXPECT_EQ(FailureOf([&] { SectionsOf(CheckTradeShipsWithoutPort, tables); }), kNoShiroLine);
    // A single entry is enough to make the partner check need the castle table too.
    tables.tradingPortList = {"S1"};
    EXPECT_EQ(FailureOf([&] { SectionsOf(CheckTradePortWithoutPartner, tables); }), kNoShiroLine);
}

}  // namespace
