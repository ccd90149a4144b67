// The route checks: castles without a route, and route groups that do not hang together.
#include "checks/route_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "checks/missing_tables.h"
#include "checks/shiro_value_checks.h"
#include "tests/check_test_support.h"
#include "tests/failure_of.h"
#include "tests/test_support.h"

namespace {

// Tests CheckRoutes on tables built in memory. It appends two sections: castles that are no end of
// a route, and a finding when some route cannot be reached from the first one. Hand-made cases fix
// wording, row order and id comparison, while a random test compares the result with
// PlainRouteChecks, a slow and direct version of the same rules. That test also covers the sea
// base and warship checks, which count only "SEA" routes. Most tests go through RouteLines, which
// checks both headings before handing out one section's lines.
constexpr const char* kWithoutRoute = "■経路が設定されていない城は次のとおりです｡ ";
constexpr const char* kGroups = "■経路グループが接続されていない内容は次のとおりです｡ ";
// Expected after a finding even when there are exactly two groups, as with the routes X–A and Y–B.
constexpr const char* kMore = "他にも経路グループ同士が接続していない可能性があります。";

// The last row repeats id A under another name, so a lookup that does not stop at the first match
// would print the wrong castle. The blanks around the names of B and E must reach the report
// untrimmed.
ShiroTable Castles() {
    return {{.shiroId = "A", .shiroName = "甲城"},    {.shiroId = "B", .shiroName = " 乙城"},
            {.shiroId = "C", .shiroName = "丙城"},    {.shiroId = "D", .shiroName = "丁城"},
            {.shiroId = "E", .shiroName = " 戊城 "},  {.shiroId = "F", .shiroName = "己城"},
            {.shiroId = "A", .shiroName = "甲城の二"}};
}

// The lines of one of the two sections that the route checks append: 0 for the castles without a
// route, 1 for the route groups.
std::vector<std::string> RouteLines(const ScenarioTables& tables, std::size_t section) {
    const std::vector<Section> sections = SectionsOf(CheckRoutes, tables);
    EXPECT_EQ(sections.size(), 2u);
    // EXPECT_EQ does not stop the function, and ASSERT_EQ cannot be used where a value is
    // returned, so this return protects the indexing below.
    if (sections.size() != 2) return {};
    EXPECT_EQ(sections[0].heading, kWithoutRoute);
    EXPECT_EQ(sections[1].heading, kGroups);
    return sections[section].lines;
}

std::vector<std::string> WithoutRouteLines(const ScenarioTables& tables) {
    return RouteLines(tables, 0);
}

std::vector<std::string> GroupLines(const ScenarioTables& tables) { return RouteLines(tables, 1); }

// Both arguments are an id, one space and the castle's name. "B  乙城" has two spaces because the
// name itself starts with one, and "X " ends in one because no castle has that id.
std::string Finding(const char* first, const char* outside) {
    return std::string("城") + first + "　の属する経路グループと城" + outside +
           "　の属する経路グループが接続していません。";
}

TEST(ShiroWithoutRouteTest, CastlesThatAreNoEndOfAnyRoute) {
    ScenarioTables tables;
    tables.shiroTable = Castles();
    // Differs from castle E only in letter case, so the two must be judged separately.
    tables.shiroTable.push_back({.shiroId = "e", .shiroName = "小文字"});
    // "e " with its blank matches neither E nor e, which leaves both without a route along with F.
    // X is no castle, but its route still counts for D.
    tables.shiroConnectTable = {{"B", "A", "LAND"}, {"C", "e ", "SEA"}, {"X", "D", "RIVER"}};
    EXPECT_EQ(SectionsOf(CheckRoutes, tables),
              (std::vector<Section>{{kWithoutRoute, {"E\t 戊城 ", "F\t己城", "e\t小文字"}},
                                    {kGroups, {Finding("B  乙城", "C 丙城"), kMore}}}));
    // Gives E and F a route. The next one runs from e to itself, and that is enough for e to count
    // as an end.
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
        // The tables hold views, so the text of each numbered id has to be kept by the tables
        // beyond this loop step.
        const std::string_view p = tables.Keep(Numbered("P", i));
        const std::string_view q = tables.Keep(Numbered("Q", i));
        tables.shiroTable.push_back({.shiroId = p, .shiroName = "城"});
        tables.shiroTable.push_back({.shiroId = q, .shiroName = "城"});
        tables.shiroConnectTable.push_back({p, q, "LAND"});
    }
    // P5000 is one past the last numbered route, and the Q below is a prefix of every Q id. Both
    // must come out as having no route, so ids have to match in full.
    tables.shiroTable.push_back({.shiroId = "P5000", .shiroName = "離れ城"});
    tables.shiroTable.push_back({.shiroId = "Q", .shiroName = "無名"});
    EXPECT_EQ(WithoutRouteLines(tables), (std::vector<std::string>{"P5000\t離れ城", "Q\t無名"}));
    // No two routes share an end, so there are 5000 groups, but only the second route is named.
    EXPECT_EQ(GroupLines(tables), (std::vector<std::string>{Finding("P0 城", "P1 城"), kMore}));
}

TEST(RouteGroupsTest, NamesTheFirstRouteAndTheFirstRouteOutsideItsGroup) {
    struct Case {
        const char* name;
        ShiroConnectTable routes;
        std::vector<std::string> lines;
    };
    // In the case joined only through later routes, the walk from A–B goes over B–E, E–F and D–F
    // before it reaches C–D, the second row. A single pass from top to bottom would call C–D
    // separate. With a third group, as in E–F and G–H, only the first outside route is named.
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

// The finding shows the same name twice: groups are joined by castle id, and names play no part.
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
    // Route i runs from Ci to Ci+1, so a walk that recursed once for each route would go 300000
    // calls deep and could exhaust the stack.
    constexpr int kRoutes = 300000;
    for (int i = 0; i < kRoutes; ++i) {
        const auto index = static_cast<std::size_t>(i);
        tables.shiroConnectTable.push_back(
            {tables.Keep(Numbered("C", index)), tables.Keep(Numbered("C", index + 1)), "LAND"});
    }
    EXPECT_EQ(GroupLines(tables), kNone);
    // Shares no end with the chain, so the last row has to be reported after 300000 connected
    // ones.
    tables.shiroConnectTable.push_back({"Z", "Y", "LAND"});
    EXPECT_EQ(GroupLines(tables), (std::vector<std::string>{Finding("C0 始", "Z 終"), kMore}));
}

// The route and waterway sections as plain walks of the tables: every castle against every route
// end, and the route groups marked from the first route's ends one end at a time.
struct PlainRouteSections {
    // Like the other lists here, holds the section's expected lines, with kNone standing in when
    // nothing was found.
    std::vector<std::string> withoutRoute;
    std::vector<std::string> groups;
    std::vector<std::string> seaBase;
    std::vector<std::string> warships;
};

PlainRouteSections PlainRouteChecks(const std::vector<ShiroRow>& castles,
                                    const std::vector<ShiroConnectRow>& routes) {
    PlainRouteSections plain;
    const auto entry = [](const ShiroRow& shiro) {
        return std::string(shiro.shiroId) + "\t" + std::string(shiro.shiroName);
    };
    // With waterwaysOnly set, a castle that has only "LAND" routes is no end.
    const auto isEnd = [&](std::string_view id, bool waterwaysOnly) {
        for (const ShiroConnectRow& route : routes) {
            if (waterwaysOnly && route.routeKind != "SEA") continue;
            if (route.shiroA == id || route.shiroB == id) return true;
        }
        return false;
    };
    for (const ShiroRow& shiro : castles) {
        if (!isEnd(shiro.shiroId, false)) plain.withoutRoute.push_back(entry(shiro));
        if (shiro.isSeaBase && !isEnd(shiro.shiroId, true)) plain.seaBase.push_back(entry(shiro));
        // Zero and negative counts do not ask for a waterway.
        if (shiro.warships > 0 && !isEnd(shiro.shiroId, true)) {
            plain.warships.push_back(entry(shiro));
        }
    }
    std::vector<bool> marks(routes.size(), false);
    // Needs at least one route, as do the reads of routes[0] below.
    marks[0] = true;
    // A std::function, so that the lambda can call itself. Each nested call has marked one more
    // route, so the depth stays within the number of routes, at most 14 in the random test.
    std::function<void(std::string_view)> mark = [&](std::string_view id) {
        for (std::size_t row = 0; row < routes.size(); ++row) {
            if (marks[row]) continue;
            if (routes[row].shiroA == id) {
                // Marked before the recursion: otherwise the call for the other end would find
                // this route again and never return. This also ends the walk on rings and on a
                // route from a castle to itself.
                marks[row] = true;
                mark(routes[row].shiroB);
            } else if (routes[row].shiroB == id) {
                marks[row] = true;
                mark(routes[row].shiroA);
            }
        }
    };
    mark(routes[0].shiroA);
    // The first route is already marked, so the walk from its first end does not cross it. Without
    // this call, routes that hang only on the second end would count as separate.
    mark(routes[0].shiroB);
    // The first row with the id gives the name, as the repeated castle id requires, and an id
    // without a castle gives an empty one.
    const auto nameOf = [&](std::string_view id) {
        for (const ShiroRow& shiro : castles) {
            if (shiro.shiroId == id) return std::string(shiro.shiroName);
        }
        return std::string();
    };
    for (std::size_t row = 0; row < routes.size(); ++row) {
        if (marks[row]) continue;
        plain.groups = {std::string("城") + std::string(routes[0].shiroA) + " " +
                            nameOf(routes[0].shiroA) + "　の属する経路グループと城" +
                            std::string(routes[row].shiroA) + " " + nameOf(routes[row].shiroA) +
                            "　の属する経路グループが接続していません。",
                        kMore};
        // Only the first unmarked route in table order is reported.
        break;
    }
    if (plain.groups.empty()) plain.groups = kNone;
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
    // The fixed seed makes a failing round come back with the same library, and the trace gives
    // its number.
    std::mt19937 random(20261231);
    const auto pick = [&](std::size_t count) {
        // Gives 0 to count - 1. A count of 0 would wrap around to a huge upper bound.
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::vector<ShiroRow> castles;
        const std::size_t castleCount = 1 + pick(12);
        // Ids come from the first 16 of the 19, so X, Y and Z stay without a castle. Warships run
        // from -1 to 1, computed after the cast because the picked number is unsigned.
        for (std::size_t i = 0; i < castleCount; ++i) {
            // The castle ids leave out the last ids: those are route ends only.
            castles.push_back({.shiroId = ids[pick(ids.size() - 3)],
                               .shiroName = names[pick(std::size(names))],
                               .warships = static_cast<std::int32_t>(pick(3)) - 1,
                               .isSeaBase = pick(2) == 0});
        }
        std::vector<ShiroConnectRow> routes;
        // At least one route, since CheckRoutes fails on an empty route table.
        const std::size_t routeCount = 1 + pick(14);
        for (std::size_t i = 0; i < routeCount; ++i) {
            ShiroConnectRow route{ids[pick(ids.size())], ids[pick(ids.size())],
                                  pick(3) == 0 ? "SEA" : "LAND"};
            // Often a chain: an end of the route before it, on either side.
            if (!routes.empty() && pick(2) == 0) {
                // Used up before the push_back below, which may move the routes and leave the
                // reference dangling.
                const ShiroConnectRow& before = routes.back();
                (pick(2) == 0 ? route.shiroA : route.shiroB) =
                    pick(2) == 0 ? before.shiroA : before.shiroB;
            }
            // Comes after the chaining step, so a route from a castle to itself can also hang on
            // the route before it.
            if (pick(8) == 0) route.shiroB = route.shiroA;
            routes.push_back(route);
        }
        ScenarioTables tables;
        tables.shiroTable = castles;
        tables.shiroConnectTable = routes;
        const PlainRouteSections plain = PlainRouteChecks(castles, routes);
        EXPECT_EQ(
            SectionsOf(CheckRoutes, tables),
            (std::vector<Section>{{kWithoutRoute, plain.withoutRoute}, {kGroups, plain.groups}}));
        EXPECT_EQ(SectionLines(CheckSeaBaseWithoutWaterway, tables), plain.seaBase);
        EXPECT_EQ(SectionLines(CheckWarshipsWithoutWaterway, tables), plain.warships);
    }
}

TEST(RouteChecksTest, FailWhereTheyNeedRoutesOrCastles) {
    // Each table set lacks just one of the two tables, so the message must name that one.
    ScenarioTables castlesOnly;
    castlesOnly.shiroTable = Castles();
    EXPECT_EQ(FailureOf([&] { SectionsOf(CheckRoutes, castlesOnly); }), kNoShiroConnectLine);

    ScenarioTables routesOnly;
    routesOnly.shiroConnectTable = {{"A", "B", "LAND"}};
    EXPECT_EQ(FailureOf([&] { SectionsOf(CheckRoutes, routesOnly); }), kNoShiroLine);
}

}  // namespace
