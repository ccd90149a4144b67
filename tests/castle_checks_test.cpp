// The checks that walk the castles, each section read from the whole report: daimyo without a
// castle, trade ports and ships, castles without a route and route groups, waterways, initial
// values above their maximum.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "checks/sections.h"
#include "scenario/scenario_reader.h"
#include "tests/check_test_support.h"
#include "tests/test_support.h"

namespace {

// D1 and D4 are owners and drop out. D2 has two rows and no castle, so both rows are listed, each
// with its own name and in table order. ReportSections adds a placeholder route and general where
// those tables are empty, so that the whole report can be built.
TEST(DaimyouWithoutShiroTest, ListsEveryDaimyouRowThatHoldsNoCastle) {
    ScenarioTables tables;
    tables.daimyouTable = {
        {"D1", " 一 "}, {"D2", "二"}, {"D3", " 三"}, {"D2", "二の二"}, {"D4", "四"}};
    // d3 differs from D3 in letter case only; X names no daimyo row.
    tables.shiroTable = {{.shiroId = "D1", .shiroName = " 城", .ownerDaimyou = "D1"},
                         {.shiroId = "S2", .shiroName = " 城", .ownerDaimyou = "d3"},
                         {.shiroId = "S3", .shiroName = " 城", .ownerDaimyou = "D4"},
                         {.shiroId = "S4", .shiroName = " 城", .ownerDaimyou = "X"},
                         {.shiroId = "S5", .shiroName = " 城", .ownerDaimyou = "D1"}};
    EXPECT_EQ(ReportSections(tables)[SectionId::kDaimyouWithoutShiro],
              (std::vector<std::string>{"D2\t二", "D3\t 三", "D2\t二の二"}));
}

// Two separate rules share the castle rows: a trade port needs an entry with its exact id, and a
// castle with more than 0 ships must be a trade port. An entry in the list does not make a castle
// a port, so S1 with 1 ship is still listed when only the entry exists.
TEST(TradeChecksTest, PortsAgainstEntriesAndShipsAgainstPorts) {
    const auto castle = [](const char* id, bool isTradePort, std::int32_t tradeShips) {
        return ShiroRow{.shiroId = id,
                        .shiroName = " 城",
                        .isTradePort = isTradePort,
                        .tradeShips = tradeShips};
    };
    struct Case {
        const char* name;
        ShiroTable castles;
        TradingPortList ports;
        std::vector<std::string> withoutPartner;
        std::vector<std::string> shipsWithoutPort;
    };
    // The entries "X" and "S9" match no castle. They are there to make the port list non-empty,
    // since with an empty list the castles are not examined and an empty result would prove
    // nothing about the ship counts.
    const Case kCases[] = {
        {"no TradingPort section examines no castle", {castle("S1", true, 0)}, {}, kNone, kNone},
        {"a port with an entry", {castle("S1", true, 2)}, {"S1"}, kNone, kNone},
        {"a port whose entry is in other letter case",
         {castle("S1", true, 0)},
         {"s1", ""},
         {"S1\t 城"},
         kNone},
        {"a port entered several times", {castle("S1", true, 0)}, {"S1", "S1", "S2"}, kNone, kNone},
        {"an entry for a castle that is no port", {castle("S1", false, 0)}, {"S1"}, kNone, kNone},
        {"an entry for a non-port with ships",
         {castle("S1", false, 1)},
         {"S1"},
         kNone,
         {"S1\t 城"}},
        {"ships 0 and below",
         {castle("S1", false, 0), castle("S2", false, -3)},
         {"X"},
         kNone,
         kNone},
        {"two rows with the same id",
         {castle("S1", true, 0), castle("S2", false, 5), castle("S1", true, 0)},
         {"S9"},
         {"S1\t 城", "S1\t 城"},
         {"S2\t 城"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        tables.shiroTable = c.castles;
        tables.tradingPortList = c.ports;
        // Both sections are read from one report, so each case also checks that a finding lands
        // under its own heading and not under the other.
        const ReportSections report(tables);
        EXPECT_EQ(report[SectionId::kTradePortWithoutPartner], c.withoutPartner);
        EXPECT_EQ(report[SectionId::kTradeShipsWithoutPort], c.shipsWithoutPort);
    }
}

// Second line of every group finding. Only one pair of groups is named, however many there are,
// and this line stands for the rest.
constexpr const char* kMore = "他にも経路グループ同士が接続していない可能性があります。";

// Id A has two rows, and the findings below expect the name of the first, 甲城. Some names carry
// spaces at their ends, to show that names are written as they stand. G, H, X and Y have no row,
// so as route ends they have no name.
ShiroTable Castles() {
    return {{.shiroId = "A", .shiroName = "甲城"},    {.shiroId = "B", .shiroName = " 乙城"},
            {.shiroId = "C", .shiroName = "丙城"},    {.shiroId = "D", .shiroName = "丁城"},
            {.shiroId = "E", .shiroName = " 戊城 "},  {.shiroId = "F", .shiroName = "己城"},
            {.shiroId = "A", .shiroName = "甲城の二"}};
}

// Each call builds a whole report from a copy of the tables, so a test can change its tables and
// call again.
std::vector<std::string> WithoutRouteLines(const ScenarioTables& tables) {
    return ReportSections(tables)[SectionId::kShiroWithoutRoute];
}

std::vector<std::string> GroupLines(const ScenarioTables& tables) {
    return ReportSections(tables)[SectionId::kRouteGroups];
}

// Both arguments are an id, one space and the castle's name. A name that starts with a space
// therefore gives two spaces, as in "B  乙城", and an id without a castle leaves a trailing one, as
// in "X ".
std::string Finding(const char* first, const char* outside) {
    return std::string("城") + first + "　の属する経路グループと城" + outside +
           "　の属する経路グループが接続していません。";
}

// Either end of a route serves a castle: A is found as a second end, B as a first. The end "e "
// has a trailing space and so serves neither "e" nor "E", which leaves E, F and e in table order.
TEST(ShiroWithoutRouteTest, CastlesThatAreNoEndOfAnyRoute) {
    ScenarioTables tables;
    tables.shiroTable = Castles();
    tables.shiroTable.push_back({.shiroId = "e", .shiroName = "小文字"});
    tables.shiroConnectTable = {{"B", "A", "LAND"}, {"C", "e ", "SEA"}, {"X", "D", "RIVER"}};
    const ReportSections report(tables);
    EXPECT_EQ(report[SectionId::kShiroWithoutRoute],
              (std::vector<std::string>{"E\t 戊城 ", "F\t己城", "e\t小文字"}));
    EXPECT_EQ(report[SectionId::kRouteGroups],
              (std::vector<std::string>{Finding("B  乙城", "C 丙城"), kMore}));
    // A route from a castle to itself is enough to count as having a route: "e" to "e" takes the
    // last castle off the list, with an empty kind.
    tables.shiroConnectTable.push_back({"F", "E", "SEA"});
    tables.shiroConnectTable.push_back({"e", "e", ""});
    EXPECT_EQ(WithoutRouteLines(tables), kNone);
}

TEST(ShiroWithoutRouteTest, RoutesWithEndsOfTheirOwnAreAllFound) {
    // Every route has two ends that no other route has: twice as many ends as routes, more than
    // the numbering of the ends makes room for at first.
    ScenarioTables tables;
    constexpr std::size_t kRoutes = 5000;
    for (std::size_t i = 0; i < kRoutes; ++i) {
        // The rows hold views of their ids, so the text that Numbered makes is handed to
        // tables.Keep first; otherwise the view would outlive its text.
        const std::string_view p = tables.Keep(Numbered("P", i));
        const std::string_view q = tables.Keep(Numbered("Q", i));
        tables.shiroTable.push_back({.shiroId = p, .shiroName = "城"});
        tables.shiroTable.push_back({.shiroId = q, .shiroName = "城"});
        tables.shiroConnectTable.push_back({p, q, "LAND"});
    }
    // Near misses for the lookup: the routes end at P4999, so P5000 is one past the last, and "Q"
    // is only the beginning of ids that do exist.
    tables.shiroTable.push_back({.shiroId = "P5000", .shiroName = "離れ城"});
    tables.shiroTable.push_back({.shiroId = "Q", .shiroName = "無名"});
    EXPECT_EQ(WithoutRouteLines(tables), (std::vector<std::string>{"P5000\t離れ城", "Q\t無名"}));
    // Every route is a group of its own here, so the first route, P0 to Q0, is set against the
    // next one, P1 to Q1.
    EXPECT_EQ(GroupLines(tables), (std::vector<std::string>{Finding("P0 城", "P1 城"), kMore}));
}

// The finding names the first end of the first route and the first end of the first route that
// cannot be reached from it, in the order of the route table and not of the castles. That is why F
// to E is named by F, although E comes earlier among the castles.
TEST(RouteGroupsTest, NamesTheFirstRouteAndTheFirstRouteOutsideItsGroup) {
    struct Case {
        const char* name;
        ShiroConnectTable routes;
        std::vector<std::string> lines;
    };
    // The case joined only through later routes needs more than one pass over the table. From A
    // and B, a first pass reaches only B-E; a second reaches E-F and then D-F; C-D, which stands
    // before both, is reached in a third. Stopping earlier would report a split that does not
    // exist.
    const Case kCases[] = {
        {"a single route", {{"A", "B", "LAND"}}, kNone},
        {"one network of mixed kinds",
         {{"A", "B", "LAND"}, {"C", "B", "SEA"}, {"D", "C", ""}},
         kNone},
        {"joined through the second end of the first route",
         {{"A", "B", "LAND"}, {"C", "D", "LAND"}, {"B", "C", "LAND"}},
         kNone},
        {"joined only through later routes",
         {{"A", "B", "LAND"},
          {"C", "D", "LAND"},
          {"E", "F", "LAND"},
          {"B", "E", "LAND"},
          {"D", "F", "LAND"}},
         kNone},
        {"two groups and a third",
         {{"A", "B", "LAND"},
          {"B", "C", "LAND"},
          {"C", "D", "SEA"},
          {"E", "F", "LAND"},
          {"G", "H", "LAND"}},
         {Finding("A 甲城", "E  戊城 "), kMore}},
        {"the first end of the outside route is named",
         {{"A", "B", "LAND"}, {"B", "C", "LAND"}, {"C", "D", "SEA"}, {"F", "E", "LAND"}},
         {Finding("A 甲城", "F 己城"), kMore}},
        {"an end that names no castle",
         {{"X", "A", "LAND"}, {"Y", "B", "LAND"}},
         {Finding("X ", "Y "), kMore}},
        {"a route from a castle to itself",
         {{"A", "A", "LAND"}, {"A", "A", "LAND"}, {"B", "C", ""}},
         {Finding("A 甲城", "B  乙城"), kMore}},
        {"ids compared in letter case",
         {{"A", "B", "LAND"}, {"b", "C", "LAND"}},
         {Finding("A 甲城", "b "), kMore}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        tables.shiroTable = Castles();
        tables.shiroConnectTable = c.routes;
        EXPECT_EQ(GroupLines(tables), c.lines);
    }
}

// Groups are told apart by id alone. P and Q share a name, so joining castles by name would merge
// the two routes and lose the finding.
TEST(RouteGroupsTest, GroupsWithCastlesOfTheSameNameAreStillApart) {
    ScenarioTables tables;
    tables.shiroTable = {{.shiroId = "P", .shiroName = "同名城"},
                         {.shiroId = "Q", .shiroName = "同名城"}};
    tables.shiroConnectTable = {{"P", "R", "LAND"}, {"Q", "S", "LAND"}};
    EXPECT_EQ(GroupLines(tables),
              (std::vector<std::string>{Finding("P 同名城", "Q 同名城"), kMore}));
}

TEST(RouteGroupsTest, LongRouteChainIsMarkedWithoutDeepRecursion) {
    ScenarioTables tables;
    tables.shiroTable = {{.shiroId = "C0", .shiroName = "始"}, {.shiroId = "Z", .shiroName = "終"}};
    // The chain C0-C1, C1-C2 and so on is one group. Marking that recursed once per route would
    // nest 300000 calls deep and could exhaust the stack.
    constexpr int kRoutes = 300000;
    for (int i = 0; i < kRoutes; ++i) {
        const auto index = static_cast<std::size_t>(i);
        tables.shiroConnectTable.push_back(
            {tables.Keep(Numbered("C", index)), tables.Keep(Numbered("C", index + 1)), "LAND"});
    }
    EXPECT_EQ(GroupLines(tables), kNone);
    // One route that touches nothing in the chain turns the result from no finding into one, which
    // shows that the long walk marked the chain and not simply every row.
    tables.shiroConnectTable.push_back({"Z", "Y", "LAND"});
    EXPECT_EQ(GroupLines(tables), (std::vector<std::string>{Finding("C0 始", "Z 終"), kMore}));
}

// The route and waterway sections as plain walks of the tables: every castle against every route
// end, and the route groups marked from the first route's ends one end at a time.
struct PlainRouteSections {
    // Each field holds the lines of one section just as the report gives them, with kNone when
    // nothing was found, so that a test can compare them directly.
    std::vector<std::string> withoutRoute;
    std::vector<std::string> groups;
    std::vector<std::string> seaBase;
    std::vector<std::string> warships;
};

// The route list must not be empty, because its first row is read without a check. Ids are
// compared as whole strings with no index, which costs castles times routes but leaves little to
// get wrong in the result that the report is measured against.
PlainRouteSections PlainRouteChecks(const std::vector<ShiroRow>& castles,
                                    const std::vector<ShiroConnectRow>& routes) {
    PlainRouteSections plain;
    const auto entry = [](const ShiroRow& shiro) {
        return std::string(shiro.shiroId) + "\t" + std::string(shiro.shiroName);
    };
    // True if the id is either end of a route. With waterwaysOnly, only routes whose kind is
    // exactly "SEA" count, so "LAND" and "sea" are passed over.
    const auto isEnd = [&](std::string_view id, bool waterwaysOnly) {
        for (const ShiroConnectRow& route : routes) {
            if (waterwaysOnly && route.routeKind != "SEA") continue;
            if (route.shiroA == id || route.shiroB == id) return true;
        }
        return false;
    };
    // Rows are visited in table order and judged one by one, so castles that share an id are each
    // listed. One castle can appear in all three lists.
    for (const ShiroRow& shiro : castles) {
        if (!isEnd(shiro.shiroId, false)) plain.withoutRoute.push_back(entry(shiro));
        if (shiro.isSeaBase && !isEnd(shiro.shiroId, true)) plain.seaBase.push_back(entry(shiro));
        if (shiro.warships > 0 && !isEnd(shiro.shiroId, true)) {
            plain.warships.push_back(entry(shiro));
        }
    }
    // Marks belong to routes and not to castles, since a route end may name no castle at all.
    std::vector<bool> marks(routes.size(), false);
    marks[0] = true;
    // A std::function is used because the lambda calls itself by name. Each route is marked before
    // the walk goes on to its other end, so loops come to an end and the depth is bounded by the
    // number of routes. That is fine for the few routes of the random test, but not for a chain as
    // long as the one above.
    std::function<void(std::string_view)> mark = [&](std::string_view id) {
        for (std::size_t row = 0; row < routes.size(); ++row) {
            if (marks[row]) continue;
            if (routes[row].shiroA == id) {
                marks[row] = true;
                mark(routes[row].shiroB);
            } else if (routes[row].shiroB == id) {
                marks[row] = true;
                mark(routes[row].shiroA);
            }
        }
    };
    // Both ends have to be started from. Row 0 is already marked and will be skipped, so the walk
    // cannot cross it: with A-B and B-C, starting at A alone would find nothing and leave B-C
    // unmarked.
    mark(routes[0].shiroA);
    mark(routes[0].shiroB);
    // The first castle row with the id gives the name, and an id without a castle gives an empty
    // one.
    const auto nameOf = [&](std::string_view id) {
        for (const ShiroRow& shiro : castles) {
            if (shiro.shiroId == id) return std::string(shiro.shiroName);
        }
        return std::string();
    };
    // Only the first unmarked route is reported, hence the break; further groups are covered by
    // kMore.
    for (std::size_t row = 0; row < routes.size(); ++row) {
        if (marks[row]) continue;
        plain.groups = {std::string("城") + std::string(routes[0].shiroA) + " " +
                            nameOf(routes[0].shiroA) + "　の属する経路グループと城" +
                            std::string(routes[row].shiroA) + " " + nameOf(routes[row].shiroA) +
                            "　の属する経路グループが接続していません。",
                        kMore};
        break;
    }
    if (plain.groups.empty()) plain.groups = kNone;
    // The groups got their kNone just above; the other three sections need the same, since the
    // report never leaves a section without lines when nothing is found.
    for (std::vector<std::string>* lines : {&plain.withoutRoute, &plain.seaBase, &plain.warships}) {
        if (lines->empty()) *lines = kNone;
    }
    return plain;
}

TEST(RouteChecksTest, MatchThePlainWalksOnRandomNetworks) {
    // Few ids, so that castles share ids and routes share ends; some ids longer than a slot holds,
    // some empty, some no castle's.
    const std::vector<std::string> ids = {"",
                                          "A",
                                          "B",
                                          "C",
                                          "D",
                                          "E",
                                          "F",
                                          "G",
                                          "S1",
                                          "S2",
                                          "S3",
                                          "S4",
                                          "a",
                                          "A ",
                                          "Yamashiro-01",
                                          "Yamashiro-02",
                                          "X",
                                          "Y",
                                          "Z"};
    const char* const names[] = {"城", " 城", "城の二"};
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library. Another library may draw other networks, because the distribution's method is left
    // to the implementation.
    std::mt19937 random(20261231);
    // Gives an index from 0 to count - 1. The count must be at least 1, as 0 - 1 would wrap to the
    // largest size_t.
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::vector<ShiroRow> castles;
        // From 1 to 12 castles. Their ids come from the first 16 of the 19, which keeps X, Y and Z
        // for route ends, and their warships are -1, 0 or 1, the values around the limit.
        const std::size_t castleCount = 1 + pick(12);
        for (std::size_t i = 0; i < castleCount; ++i) {
            // The castle ids leave out the last ids: those are route ends only.
            castles.push_back({.shiroId = ids[pick(ids.size() - 3)],
                               .shiroName = names[pick(std::size(names))],
                               .warships = static_cast<std::int32_t>(pick(3)) - 1,
                               .isSeaBase = pick(2) == 0});
        }
        std::vector<ShiroConnectRow> routes;
        // At least one route, because PlainRouteChecks reads the first row and ReportSections
        // would add a route of its own to an empty table, so the two sides would see different
        // networks.
        const std::size_t routeCount = 1 + pick(14);
        for (std::size_t i = 0; i < routeCount; ++i) {
            ShiroConnectRow route{ids[pick(ids.size())], ids[pick(ids.size())],
                                  pick(3) == 0 ? "SEA" : "LAND"};
            // Often a chain: an end of the route before it, on either side.
            if (!routes.empty() && pick(2) == 0) {
                // The reference into the vector is used up before the push_back below, which may
                // move the rows.
                const ShiroConnectRow& before = routes.back();
                (pick(2) == 0 ? route.shiroA : route.shiroB) =
                    pick(2) == 0 ? before.shiroA : before.shiroB;
            }
            // Done last, so that the chaining step cannot pull the two ends of a self-route apart
            // again.
            if (pick(8) == 0) route.shiroB = route.shiroA;
            routes.push_back(route);
        }
        ScenarioTables tables;
        tables.shiroTable = castles;
        tables.shiroConnectTable = routes;
        // Both sides get the same rows. Their ids are views of strings in ids, which outlives
        // every round.
        const PlainRouteSections plain = PlainRouteChecks(castles, routes);
        const ReportSections report(tables);
        EXPECT_EQ(report[SectionId::kShiroWithoutRoute], plain.withoutRoute);
        EXPECT_EQ(report[SectionId::kRouteGroups], plain.groups);
        EXPECT_EQ(report[SectionId::kSeaBaseWithoutWaterway], plain.seaBase);
        EXPECT_EQ(report[SectionId::kWarshipsWithoutWaterway], plain.warships);
    }
}

// The two rules are independent: S3 is a sea base with 7 warships and appears in both lists until
// a sea route reaches it, as either end. S5 has -1 warships and is not listed, since only counts
// above 0 need a waterway.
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
    const auto castle = [](const char* id, bool isSeaBase, std::int32_t warships) {
        return ShiroRow{
            .shiroId = id, .shiroName = " 城", .warships = warships, .isSeaBase = isSeaBase};
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        tables.shiroTable = {castle("S1", true, 0), castle("S2", false, 1), castle("S3", true, 7),
                             castle("S4", false, 0), castle("S5", false, -1)};
        // The two fixed routes give S2 to S5 a route in every case, so having some route is shown
        // not to be enough; a river does not count as a waterway. The route under test stands
        // between them, so it is neither the first nor the last row.
        tables.shiroConnectTable = {{"S4", "S5", "LAND"}, c.route, {"S2", "S3", "RIVER"}};
        const ReportSections report(tables);
        EXPECT_EQ(report[SectionId::kSeaBaseWithoutWaterway], c.seaBase);
        EXPECT_EQ(report[SectionId::kWarshipsWithoutWaterway], c.warships);
    }
}

// S1 has equal values and is not listed. S3 holds the extremes both ways: its economy is the
// largest value above the smallest and is listed, its mine the reverse and is not. Subtracting
// would wrap and turn both answers round, and an unsigned comparison would fail too, also for S4's
// mine of 0 above -1.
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
    const ReportSections report(tables);
    EXPECT_EQ(report[SectionId::kScaleAboveMaximum],
              (std::vector<std::string>{"S2\t 一つ多い", "S4\t全部"}));
    EXPECT_EQ(report[SectionId::kKokudakaAboveMaximum],
              (std::vector<std::string>{"S2\t 一つ多い", "S4\t全部"}));
    EXPECT_EQ(report[SectionId::kEconomyAboveMaximum],
              (std::vector<std::string>{"S3\t両端", "S4\t全部"}));
    EXPECT_EQ(report[SectionId::kMineAboveMaximum], (std::vector<std::string>{"S4\t全部"}));
}

// The pairs are chosen so that other ways of reading fail: without rounding, 10.4 would be above
// 10, and cutting off the fraction would make 10.6 equal to 10. Text that is not a number reads as
// 0, so a scale of 1 is above it.
TEST(InitialAboveMaximumTest, FieldsAreReadAsRoundedNumbers) {
    struct Case {
        const char* name;
        const char* scale;  // fields 3 and 4 of the Shiro line
        std::vector<std::string> lines;
    };
    const Case kCases[] = {
        {"both empty", " , ", kNone},
        {"10.4 rounds to 10", "10, 10.4", kNone},
        {"10.6 rounds to 11", "10, 10.6", {"S1\t城"}},
        {"not numeric reads 0", "abc, 1", {"S1\t城"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Goes through the reader, unlike the test above, because the rounding happens before the
        // tables are filled. The fragment supplies two fields with the comma between them, and the
        // rest of the line keeps the other fields in their places.
        const ScenarioTables tables =
            ReadScenarioBytes(Cp932(std::string("Shiro {\nS1,城,HIRAJIRO,") + c.scale +
                                    ",0,0,0,0,0,0,0,0,NO,0,0,NO,0,0,D1\n}\n"));
        EXPECT_EQ(ReportSections(tables)[SectionId::kScaleAboveMaximum], c.lines);
    }
}

}  // namespace
