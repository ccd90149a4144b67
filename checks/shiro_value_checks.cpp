// The castle value checks: sea bases and warships without a waterway, initial values above
// their maximum.
#include "checks/shiro_value_checks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checks/id_set.h"
#include "checks/missing_tables.h"

namespace {

// The castle ids that are an end of some route of kind "SEA".
IdSet<RouteEndAt> WaterwayEnds(const ShiroConnectTable& routes) {
    IdSet ends(RouteEndAt{&routes}, 2 * routes.size());
    std::uint32_t place = 0;
    for (const ShiroConnectRow& route : routes) {
        if (route.routeKind == "SEA") {
            ends.Add(route.shiroA, place);
            ends.Add(route.shiroB, place + 1);
        }
        place += 2;
    }
    return ends;
}

// Lists the castles that pass the first test (needsWaterway) and have no waterway.
template <typename NeedsWaterway>
void CheckWaterway(const ScenarioTables& tables, ReportText& report, SectionId id,
                   NeedsWaterway needsWaterway) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    ReportSection section(report, id);
    const auto waterwayEnds = WaterwayEnds(tables.shiroConnectTable);
    for (const ShiroRow& shiro : tables.shiroTable) {
        if (!needsWaterway(shiro)) continue;
        RequireRows(tables.shiroConnectTable, kNoShiroConnectLine);
        if (!waterwayEnds.Contains(shiro.shiroId)) {
            section.AddEntry(shiro.shiroId, shiro.shiroName, shiro.line);
        }
    }
    section.Finish();
}

struct InitialAboveMaximum {
    SectionId id;
    std::int32_t ShiroRow::*initial;
    std::int32_t ShiroRow::*maximum;
};

constexpr InitialAboveMaximum kInitialAboveMaximum[] = {
    {SectionId::kScaleAboveMaximum, &ShiroRow::initialScale, &ShiroRow::maxScale},
    {SectionId::kKokudakaAboveMaximum, &ShiroRow::initialKokudaka, &ShiroRow::maxKokudaka},
    {SectionId::kEconomyAboveMaximum, &ShiroRow::initialEconomy, &ShiroRow::maxEconomy},
    {SectionId::kMineAboveMaximum, &ShiroRow::initialMine, &ShiroRow::maxMine},
};

}  // namespace

void CheckSeaBaseWithoutWaterway(const ScenarioTables& tables, ReportText& report) {
    CheckWaterway(tables, report, SectionId::kSeaBaseWithoutWaterway,
                  [](const ShiroRow& shiro) { return shiro.isSeaBase; });
}

void CheckWarshipsWithoutWaterway(const ScenarioTables& tables, ReportText& report) {
    CheckWaterway(tables, report, SectionId::kWarshipsWithoutWaterway,
                  [](const ShiroRow& shiro) { return shiro.warships > 0; });
}

void CheckInitialAboveMaximum(const ScenarioTables& tables, ReportText& report) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    for (const InitialAboveMaximum& check : kInitialAboveMaximum) {
        ReportSection section(report, check.id);
        for (const ShiroRow& shiro : tables.shiroTable) {
            if (shiro.*check.initial > shiro.*check.maximum) {
                section.AddEntry(shiro.shiroId, shiro.shiroName, shiro.line);
            }
        }
        section.Finish();
    }
}
