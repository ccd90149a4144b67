// The route checks: castles without any route, and route groups that do not hang together.
#include "checks/route_checks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "checks/id_set.h"
#include "checks/missing_tables.h"
#include "scenario/byte_scan.h"

namespace {

// One mark per route row: the rows of the route group found so far.
using RouteMarks = std::vector<bool>;

// The route network as groups of ends: two ends are in one group when a chain of routes joins
// them, which one pass over the routes finds (a union-find forest over the numbered ends, with
// ranks and path halving). The routes of a castle's route group are then the rows whose ends are
// in the castle's group: the same rows as a walk from the castle along the routes would mark,
// without a list of each end's routes or a walk as deep as a long chain.
class RouteNetwork {
public:
    explicit RouteNetwork(const RouteEnds& routeEnds)
        : numbers(routeEnds), ends(routeEnds.ByRow()) {
        parent.resize(numbers.Size());
        for (std::uint32_t end = 0; end < parent.size(); ++end) parent[end] = end;
        rank.assign(numbers.Size(), 0);
        for (const RouteEnds::Ends& route : ends) Join(route.a, route.b);
    }

    // Marks every unmarked route that can be reached from the castle through unmarked routes.
    // Called for both ends of the first route, with that route marked, it marks its whole
    // route group, as the first call already has: the second marks nothing more.
    void MarkRouteGroup(std::string_view shiroId, RouteMarks& marks) {
        const std::uint32_t end = numbers.Find(shiroId);
        if (end == IdSet::kAbsent) return;
        const std::uint32_t group = Root(end);
        if (group == markedGroup) return;
        markedGroup = group;
        for (std::size_t row = 0; row < ends.size(); ++row) {
            if (!marks[row] && Root(ends[row].a) == group) marks[row] = true;
        }
    }

private:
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

    static constexpr std::uint32_t kNoGroup = 0xFFFFFFFF;

    const RouteEnds& numbers;
    const std::vector<RouteEnds::Ends>& ends;
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> rank;  // at most the logarithm of the number of ends
    std::uint32_t markedGroup = kNoGroup;
};

}  // namespace

// A network of n routes that hangs together has n + 1 ends at most, and a chain or a tree has
// exactly that many: room for them is made once.
RouteEnds::RouteEnds(const ShiroConnectTable& routes) : routes(routes), numbers(routes.size() + 1) {
    ends.reserve(routes.size());
    firstPlaces.reserve(routes.size() + 1);
    const auto textOf = [this](std::uint32_t number) { return TextOf(number); };
    // A route often starts at a castle of the route before it, as in a chain of routes listed
    // in order: such an end takes its number from that row instead of from a lookup in the
    // table of a million ids, each a miss of the processor's caches.
    const auto numberOf = [&](std::size_t row, std::uint32_t side, std::uint64_t hash) {
        const std::string_view id = side == 0 ? routes[row].shiroA : routes[row].shiroB;
        if (row > 0) {
            if (byte_scan::SameText(id, routes[row - 1].shiroA)) return ends.back().a;
            if (byte_scan::SameText(id, routes[row - 1].shiroB)) return ends.back().b;
        }
        const std::uint32_t number = numbers.AddWith(id, hash, textOf);
        if (number == firstPlaces.size()) {
            firstPlaces.push_back(static_cast<std::uint32_t>(2 * row + side));
        }
        return number;
    };
    // The other ends are new more often than not. The rows go in batches: the hashes of a
    // batch's ends are taken and their slots fetched first, so that the misses of a batch
    // overlap instead of following one another.
    constexpr std::size_t kBatch = 16;
    std::uint64_t hashes[2 * kBatch];
    for (std::size_t first = 0; first < routes.size(); first += kBatch) {
        const std::size_t count = std::min(kBatch, routes.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            hashes[2 * i] = IdSet::HashOf(routes[first + i].shiroA);
            hashes[2 * i + 1] = IdSet::HashOf(routes[first + i].shiroB);
            numbers.Prefetch(hashes[2 * i]);
            numbers.Prefetch(hashes[2 * i + 1]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t a = numberOf(first + i, 0, hashes[2 * i]);
            const std::uint32_t b = numberOf(first + i, 1, hashes[2 * i + 1]);
            ends.push_back({a, b});
        }
    }
}

std::string_view RouteEnds::TextOf(std::uint32_t number) const {
    const std::uint32_t place = firstPlaces[number];
    const ShiroConnectRow& route = routes[place / 2];
    return place % 2 == 0 ? route.shiroA : route.shiroB;
}

std::uint32_t RouteEnds::Find(std::string_view id) const {
    return numbers.FindWith(id, [this](std::uint32_t number) { return TextOf(number); });
}

std::string_view FindShiroName(const ShiroTable& shiroTable, std::string_view shiroId) {
    RequireRows(shiroTable, kNoShiroLine);
    for (const ShiroRow& shiro : shiroTable) {
        if (shiro.shiroId == shiroId) return shiro.shiroName;
    }
    return {};
}

void CheckShiroWithoutRoute(const ScenarioTables& tables, ReportText& report) {
    SharedRouteEnds routeEnds;
    CheckShiroWithoutRoute(tables, report, routeEnds);
}

void CheckShiroWithoutRoute(const ScenarioTables& tables, ReportText& report,
                            SharedRouteEnds& routeEnds) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    RequireRows(tables.shiroConnectTable, kNoShiroConnectLine);
    ReportSection section(report, "■経路が設定されていない城は次のとおりです｡ ");
    const RouteEnds& ends = routeEnds.Of(tables.shiroConnectTable);
    for (const ShiroRow& shiro : tables.shiroTable) {
        if (!ends.Contains(shiro.shiroId)) section.AddEntry(shiro.shiroId, shiro.shiroName);
    }
    section.Finish();
}

void CheckRouteGroups(const ScenarioTables& tables, ReportText& report) {
    SharedRouteEnds routeEnds;
    CheckRouteGroups(tables, report, routeEnds);
}

void CheckRouteGroups(const ScenarioTables& tables, ReportText& report,
                      SharedRouteEnds& routeEnds) {
    const ShiroConnectTable& routes = tables.shiroConnectTable;
    RequireRows(routes, kNoShiroConnectLine);
    ReportSection section(report, "■経路グループが接続されていない内容は次のとおりです｡ ");
    RouteNetwork network(routeEnds.Of(routes));
    RouteMarks marks(routes.size(), false);
    marks[0] = true;
    network.MarkRouteGroup(routes[0].shiroA, marks);
    network.MarkRouteGroup(routes[0].shiroB, marks);
    // Only the first route outside the first route's group is named, however many groups
    // there are.
    for (std::size_t row = 0; row < routes.size(); ++row) {
        if (marks[row]) continue;
        const std::string_view first = routes[0].shiroA;
        const std::string_view outside = routes[row].shiroA;
        std::string finding = "城";
        finding += first;
        finding += ' ';
        finding += FindShiroName(tables.shiroTable, first);
        finding += "　の属する経路グループと城";
        finding += outside;
        finding += ' ';
        finding += FindShiroName(tables.shiroTable, outside);
        finding += "　の属する経路グループが接続していません。";
        section.AddEntry(finding);
        section.AddFixedLine("他にも経路グループ同士が接続していない可能性があります。");
        break;
    }
    section.Finish();
}
