// The checks that walk the castles: daimyo without a castle, the trade checks, the route checks
// and the castle value checks, from one walk of the castle table and one of the routes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "checks/report.h"
#include "checks/sections.h"
#include "scenario/scenario_tables.h"

// What each castle row shows, which castles are route ends, which are ends of a waterway and
// whether the routes hang together. The castle ids are numbered once (KeptIds) and the route
// ends become castle numbers, so that no check reads a castle or route record back at a random
// place, and each table is walked once for all the sections. The tables must have routes (the
// run fails before without them) and outlive it.
class CastleFindings {
public:
    explicit CastleFindings(const ScenarioTables& tables);

    // Appends the section, one of kDaimyouWithoutShiro, kTradePortWithoutPartner to
    // kMineAboveMaximum.
    void Write(SectionId id, ReportText& report) const;

private:
    // What a castle row shows by itself, a bit for each section that it may be listed under.
    static constexpr std::uint8_t kPortWithoutPartner = 1 << 0;
    static constexpr std::uint8_t kShipsWithoutPort = 1 << 1;
    static constexpr std::uint8_t kSeaBase = 1 << 2;
    static constexpr std::uint8_t kWarships = 1 << 3;
    static constexpr std::uint8_t kScale = 1 << 4;
    static constexpr std::uint8_t kKokudaka = 1 << 5;
    static constexpr std::uint8_t kEconomy = 1 << 6;
    static constexpr std::uint8_t kMine = 1 << 7;
    // What a castle id is among the route ends, by castle number.
    static constexpr std::uint8_t kRouteEnd = 1 << 0;
    static constexpr std::uint8_t kWaterwayEnd = 1 << 1;

    template <typename Listed>
    void WriteCastles(ReportSection& section, Listed listed) const;
    void WriteRouteGroups(ReportSection& section) const;

    const ScenarioTables& tables;
    std::vector<std::uint8_t> rowBits;      // by castle row
    std::vector<bool> holdsCastle;          // by daimyo row: whether its id owns some castle
    std::vector<std::uint32_t> rowNumbers;  // by castle row: the number of its id
    std::vector<std::uint8_t> endBits;      // by castle number
    std::size_t firstRouteOutside = 0;      // the first route outside the first route's group
    // The names of the first castles with the shiroA of route 0 and that of the first route
    // outside its group, when there is one.
    std::string_view firstRouteName;
    std::string_view outsideRouteName;
};
