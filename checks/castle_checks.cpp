// The checks that walk the castles, from one walk of the castle table and one of the routes.
#include "checks/castle_checks.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "checks/cache_fetch.h"
#include "checks/id_tables.h"
#include "scenario/id_text.h"

namespace {

// Visits the rows of the table in order, each kRowsAhead rows after ahead was called on it: the
// lookups of a row's ids then find their slots in the processor's caches, where a walk of a
// large table would wait for each slot in turn, the table's own rows having pushed the slots
// out of the caches.
template <typename Table, typename Ahead, typename Visit>
void WalkAhead(const Table& table, Ahead ahead, Visit visit) {
    using Row = typename Table::value_type;
    std::array<Row, kRowsAhead> ring;
    const std::size_t rows = table.size();
    for (std::size_t row = 0; row < rows && row < kRowsAhead; ++row) {
        ring[row] = table[row];
        ahead(ring[row]);
    }
    for (std::size_t row = 0; row < rows; ++row) {
        const Row current = ring[row % kRowsAhead];
        if (row + kRowsAhead < rows) {
            ring[row % kRowsAhead] = table[row + kRowsAhead];
            ahead(ring[row % kRowsAhead]);
        }
        visit(row, current);
    }
}

// The route network on castle numbers: each route end is the number of its castle id, or, when
// no castle has the id, a number after the castles'; two ends are in one group when a chain of
// routes joins them (a union-find forest with ranks and path halving).
class RouteNetwork {
public:
    // Sets the route end bits of each castle number in endBits. The table and the castle ids
    // must outlive the network.
    RouteNetwork(const ShiroConnectTable& routes, const KeptIds& castles,
                 std::vector<std::uint8_t>& endBits, std::uint8_t routeEnd,
                 std::uint8_t waterwayEnd)
        : castles(castles),
          castleCount(static_cast<std::uint32_t>(castles.Size())),
          othersExpected(OtherEndsExpected(routes, castles)),
          others(RouteEndAt{&routes}, 2 * routes.size(), othersExpected, kMaxIds - castleCount),
          parent(castleCount),
          rank(castleCount, 0) {
        std::iota(parent.begin(), parent.end(), std::uint32_t{0});
        parent.reserve(castleCount + othersExpected);
        rank.reserve(castleCount + othersExpected);
        firstEnds.reserve(routes.size());
        ShiroConnectRow previous;
        const auto ahead = [&castles](const ShiroConnectRow& route) {
            castles.Fetch(route.shiroA);
            castles.Fetch(route.shiroB);
        };
        WalkAhead(routes, ahead, [&](std::size_t row, const ShiroConnectRow& route) {
            const std::uint32_t a = NumberOf(route.shiroA, row, 0, previous);
            const std::uint32_t b = NumberOf(route.shiroB, row, 1, previous);
            previous = route;
            // A row's group is that of its shiroA once shiroB is joined to it, so only shiroA's
            // number is kept.
            firstEnds.push_back(a);
            lastEnd = b;
            const std::uint8_t bits = route.routeKind == "SEA" ? routeEnd | waterwayEnd : routeEnd;
            FetchEnd(a, endBits);
            FetchEnd(b, endBits);
            Joined& joined = waiting[row % kJoinsAhead];
            if (row >= kJoinsAhead) Settle(joined, endBits);
            joined = Joined{a, b, bits};
        });
        const std::size_t rows = routes.size();
        for (std::size_t row = rows < kJoinsAhead ? 0 : rows - kJoinsAhead; row < rows; ++row) {
            Settle(waiting[row % kJoinsAhead], endBits);
        }
    }

    // The first row whose group is not that of row 0, or the number of rows.
    std::size_t FirstRowOutsideFirstGroup() {
        const std::uint32_t group = Root(firstEnds[0]);
        for (std::size_t row = 1; row < firstEnds.size(); ++row) {
            if (Root(firstEnds[row]) != group) return row;
        }
        return firstEnds.size();
    }

    // The number of the row's shiroA.
    std::uint32_t FirstEnd(std::size_t row) const { return firstEnds[row]; }

private:
    // How many ends that no castle has the routes are likely to hold, judged by the first routes,
    // so that the table of those ends is made once at about its size instead of growing through
    // every size below it (a chain of routes between such ends has about one per route), and
    // is small where the routes join castles.
    static std::size_t OtherEndsExpected(const ShiroConnectTable& routes, const KeptIds& castles) {
        constexpr std::size_t kSample = 256;
        const std::size_t sample = std::min(routes.size(), kSample);
        std::size_t others = 0;
        for (std::size_t row = 0; row < sample; ++row) {
            const ShiroConnectRow route = routes[row];
            others += castles.Find(route.shiroA) == kAbsentId;
            others += castles.Find(route.shiroB) == kAbsentId;
        }
        return sample == 0 ? 0 : others * (routes.size() + 1) / (2 * sample);
    }

    // The two ends of a numbered route and the bits they take, settled kJoinsAhead routes later:
    // by then their entries in parent and endBits, fetched when the route was numbered, are in
    // the processor's caches.
    struct Joined {
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        std::uint8_t bits = 0;
    };

    void FetchEnd(std::uint32_t end, const std::vector<std::uint8_t>& endBits) const {
        FetchIntoCaches(parent.data() + end);
        if (end < castleCount) FetchIntoCaches(endBits.data() + end);
    }

    void Settle(const Joined& joined, std::vector<std::uint8_t>& endBits) {
        if (joined.a < castleCount) endBits[joined.a] |= joined.bits;
        if (joined.b < castleCount) endBits[joined.b] |= joined.bits;
        Join(joined.a, joined.b);
    }

    // A route often starts at a castle of the route before it, as in a chain of routes listed
    // in order: such an end takes its number from that row without a lookup, which in a large
    // table is a miss of the processor's caches.
    std::uint32_t NumberOf(std::string_view id, std::size_t row, std::uint32_t side,
                           const ShiroConnectRow& previous) {
        if (row > 0) {
            if (id_text::SameText(id, previous.shiroA)) return firstEnds.back();
            if (id_text::SameText(id, previous.shiroB)) return lastEnd;
        }
        const std::uint32_t castle = castles.Find(id);
        if (castle != kAbsentId) return castle;
        const std::uint32_t number =
            castleCount + others.Add(id, static_cast<std::uint32_t>(2 * row + side));
        if (number == parent.size()) {
            parent.push_back(number);
            rank.push_back(0);
        }
        return number;
    }

    std::uint32_t Root(std::uint32_t end) {
        while (parent[end] != end) {
            parent[end] = parent[parent[end]];
            end = parent[end];
        }
        return end;
    }

    void Join(std::uint32_t a, std::uint32_t b) {
        a = Root(a);
        b = Root(b);
        if (a == b) return;
        if (rank[a] < rank[b]) std::swap(a, b);
        parent[b] = a;
        if (rank[a] == rank[b]) ++rank[a];
    }

    const KeptIds& castles;
    std::uint32_t castleCount;
    std::size_t othersExpected;
    PlacedIds<RouteEndAt> others;            // the ends that no castle has
    std::vector<std::uint32_t> firstEnds;    // the number of each row's shiroA
    std::uint32_t lastEnd = 0;               // the number of the last row's shiroB
    std::vector<std::uint32_t> parent;       // by end number
    std::vector<std::uint8_t> rank;          // at most the logarithm of the number of ends
    std::array<Joined, kJoinsAhead> waiting;  // by row modulo kJoinsAhead
};

}  // namespace

CastleFindings::CastleFindings(const ScenarioTables& tables) : tables(tables) {
    const DaimyouTable& daimyou = tables.daimyouTable;
    KeptIds daimyouIds(daimyou.size());
    std::vector<std::uint32_t> daimyouNumbers;
    daimyouNumbers.reserve(daimyou.size());
    for (std::size_t row = 0; row < daimyou.size(); ++row) {
        daimyouNumbers.push_back(
            daimyouIds.Add(daimyou[row].daimyouId, static_cast<std::uint32_t>(row)));
    }
    std::vector<bool> numberHoldsCastle(daimyouIds.Size(), false);

    const ShiroTable& castles = tables.shiroTable;
    const ShiroConnectTable& routes = tables.shiroConnectTable;
    // The castle numbers live for the walk of the routes only: what the sections need of them is
    // kept by castle row and castle number.
    KeptIds castleIds(castles.size());
    rowNumbers.reserve(castles.size());
    // Without TradingPort entries no castle is examined, whatever its flags say.
    const bool examinesPorts = !tables.tradingPortList.empty();
    const auto ports = IdsOf(tables.tradingPortList);
    rowBits.reserve(castles.size());
    const auto ahead = [&](const ShiroRow& shiro) {
        daimyouIds.Fetch(shiro.ownerDaimyou);
        castleIds.Fetch(shiro.shiroId);
    };
    WalkAhead(castles, ahead, [&](std::size_t row, const ShiroRow& shiro) {
        std::uint8_t bits = 0;
        if (shiro.isTradePort && examinesPorts && !ports.Contains(shiro.shiroId)) {
            bits |= kPortWithoutPartner;
        }
        if (!shiro.isTradePort && shiro.tradeShips > 0) bits |= kShipsWithoutPort;
        if (shiro.isSeaBase) bits |= kSeaBase;
        if (shiro.warships > 0) bits |= kWarships;
        if (shiro.initialScale > shiro.maxScale) bits |= kScale;
        if (shiro.initialKokudaka > shiro.maxKokudaka) bits |= kKokudaka;
        if (shiro.initialEconomy > shiro.maxEconomy) bits |= kEconomy;
        if (shiro.initialMine > shiro.maxMine) bits |= kMine;
        rowBits.push_back(bits);
        const std::uint32_t owner = daimyouIds.Find(shiro.ownerDaimyou);
        if (owner != kAbsentId) numberHoldsCastle[owner] = true;
        rowNumbers.push_back(castleIds.Add(shiro.shiroId, static_cast<std::uint32_t>(row)));
    });
    holdsCastle.reserve(daimyou.size());
    for (const std::uint32_t number : daimyouNumbers) {
        holdsCastle.push_back(numberHoldsCastle[number]);
    }

    endBits.assign(castleIds.Size(), 0);
    RouteNetwork network(routes, castleIds, endBits, kRouteEnd, kWaterwayEnd);
    firstRouteOutside = network.FirstRowOutsideFirstGroup();
    if (firstRouteOutside == routes.size()) return;
    // The name of the first castle row with the id, empty when no castle has it.
    const auto nameOf = [&](std::uint32_t number) {
        return number < castleIds.Size() ? castles[castleIds.FirstRow(number)].shiroName
                                         : std::string_view();
    };
    firstRouteName = nameOf(network.FirstEnd(0));
    outsideRouteName = nameOf(network.FirstEnd(firstRouteOutside));
}

template <typename Listed>
void CastleFindings::WriteCastles(ReportSection& section, Listed listed) const {
    const ShiroTable& castles = tables.shiroTable;
    for (std::size_t row = 0; row < castles.size(); ++row) {
        if (!listed(row)) continue;
        const ShiroRow shiro = castles[row];
        section.AddEntry(shiro.shiroId, shiro.shiroName, shiro.line);
    }
}

void CastleFindings::WriteRouteGroups(ReportSection& section) const {
    const ShiroConnectTable& routes = tables.shiroConnectTable;
    // Only the first route outside the first route's group is named, however many groups
    // there are.
    if (firstRouteOutside == routes.size()) return;
    const ShiroConnectRow outside = routes[firstRouteOutside];
    std::string finding = "城";
    finding += routes[0].shiroA;
    finding += ' ';
    finding += firstRouteName;
    finding += "　の属する経路グループと城";
    finding += outside.shiroA;
    finding += ' ';
    finding += outsideRouteName;
    finding += "　の属する経路グループが接続していません。";
    section.AddEntry(finding, outside.line);
    section.AddFixedLine("他にも経路グループ同士が接続していない可能性があります。");
}

void CastleFindings::Write(SectionId id, ReportText& report) const {
    const auto bitOf = [&](std::uint8_t bit) {
        return [this, bit](std::size_t row) { return (rowBits[row] & bit) != 0; };
    };
    const auto withoutWaterway = [&](std::uint8_t bit) {
        return [this, bit](std::size_t row) {
            return (rowBits[row] & bit) != 0 && (endBits[rowNumbers[row]] & kWaterwayEnd) == 0;
        };
    };
    ReportSection section(report, id);
    switch (id) {
        case SectionId::kDaimyouWithoutShiro:
            for (std::size_t row = 0; row < tables.daimyouTable.size(); ++row) {
                if (holdsCastle[row]) continue;
                const DaimyouRow& daimyou = tables.daimyouTable[row];
                section.AddEntry(daimyou.daimyouId, daimyou.daimyouName, daimyou.line);
            }
            break;
        case SectionId::kTradePortWithoutPartner:
            WriteCastles(section, bitOf(kPortWithoutPartner));
            break;
        case SectionId::kTradeShipsWithoutPort:
            WriteCastles(section, bitOf(kShipsWithoutPort));
            break;
        case SectionId::kShiroWithoutRoute:
            WriteCastles(section, [this](std::size_t row) {
                return (endBits[rowNumbers[row]] & kRouteEnd) == 0;
            });
            break;
        case SectionId::kRouteGroups:
            WriteRouteGroups(section);
            break;
        case SectionId::kSeaBaseWithoutWaterway:
            WriteCastles(section, withoutWaterway(kSeaBase));
            break;
        case SectionId::kWarshipsWithoutWaterway:
            WriteCastles(section, withoutWaterway(kWarships));
            break;
        case SectionId::kScaleAboveMaximum:
            WriteCastles(section, bitOf(kScale));
            break;
        case SectionId::kKokudakaAboveMaximum:
            WriteCastles(section, bitOf(kKokudaka));
            break;
        case SectionId::kEconomyAboveMaximum:
            WriteCastles(section, bitOf(kEconomy));
            break;
        case SectionId::kMineAboveMaximum:
            WriteCastles(section, bitOf(kMine));
            break;
        default:
            throw std::logic_error("no castle section");
    }
    section.Finish();
}
