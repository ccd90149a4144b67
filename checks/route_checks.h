// The route checks: castles without any route, and route groups that do not hang together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/id_set.h"
#include "checks/report.h"
#include "scenario/scenario_tables.h"

// Every route end numbered, in the order of the rows. Both route checks need the numbering, and
// on a long route chain numbering its millions of ends is most of their cost, so the report
// builds it once for both.
class RouteEnds {
public:
    struct Ends {
        std::uint32_t a;
        std::uint32_t b;
    };

    // The table must outlive the numbering.
    explicit RouteEnds(const ShiroConnectTable& routes);
    // The number of the end with this id, or IdSet::kAbsent when no route ends there.
    std::uint32_t Find(std::string_view id) const;
    bool Contains(std::string_view id) const { return Find(id) != IdSet::kAbsent; }
    // How many different ends there are, numbered from 0.
    std::size_t Size() const { return numbers.Size(); }
    // The numbers of each row's shiroA and shiroB.
    const std::vector<Ends>& ByRow() const { return ends; }

private:
    // The id of an end by its number, from the row and side where it first stands: four bytes
    // an end instead of a view of sixteen.
    std::string_view TextOf(std::uint32_t number) const;

    const ShiroConnectTable& routes;
    IdSet numbers;
    std::vector<std::uint32_t> firstPlaces;  // 2 * row, plus 1 for shiroB
    std::vector<Ends> ends;
};

// The numbering, made by the first check that asks for it.
class SharedRouteEnds {
public:
    const RouteEnds& Of(const ShiroConnectTable& routes) {
        if (!ends) ends.emplace(routes);
        return *ends;
    }

private:
    std::optional<RouteEnds> ends;
};

// Castles that are no end of any route. Fails the run with castles but no route.
void CheckShiroWithoutRoute(const ScenarioTables& tables, ReportText& report);
void CheckShiroWithoutRoute(const ScenarioTables& tables, ReportText& report,
                            SharedRouteEnds& routeEnds);
// Whether all routes form one network; names the first route's group and the first route
// outside it when they do not.
void CheckRouteGroups(const ScenarioTables& tables, ReportText& report);
void CheckRouteGroups(const ScenarioTables& tables, ReportText& report, SharedRouteEnds& routeEnds);

// The name of the first castle with the id; empty when no castle has it.
std::string_view FindShiroName(const ShiroTable& shiroTable, std::string_view shiroId);
