// The route checks: castles without any route, and route groups that do not hang together.
#include "checks/route_checks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "checks/id_set.h"
#include "checks/missing_tables.h"
#include "scenario/byte_scan.h"

namespace {

// One mark per route row: the rows of the route group found so far.
using RouteMarks = std::vector<bool>;

// The route network: for each numbered end the rows that touch it, so that marking a route
// group visits each row and each end a bounded number of times.
class RouteNetwork {
public:
    explicit RouteNetwork(const RouteEnds& routeEnds)
        : numbers(routeEnds.Numbers()), ends(routeEnds.ByRow()) {
        // The rows of end e are rowsAt[firstRow[e]] to rowsAt[firstRow[e + 1] - 1].
        firstRow.assign(numbers.Size() + 1, 0);
        for (const RouteEnds::Ends& route : ends) {
            ++firstRow[route.a + 1];
            if (route.b != route.a) ++firstRow[route.b + 1];
        }
        for (std::size_t end = 1; end < firstRow.size(); ++end) firstRow[end] += firstRow[end - 1];
        // Shifted up by one, firstRow[e + 1] holds the first place of end e; it counts up as the
        // rows of end e go in and ends at the first place of end e + 1, where it belongs. No
        // second array of places is needed.
        rowsAt.resize(firstRow.back());
        for (std::size_t end = firstRow.size() - 1; end > 0; --end)
            firstRow[end] = firstRow[end - 1];
        for (std::uint32_t row = 0; row < ends.size(); ++row) {
            rowsAt[firstRow[ends[row].a + 1]++] = row;
            if (ends[row].b != ends[row].a) rowsAt[firstRow[ends[row].b + 1]++] = row;
        }
    }

    // Marks every unmarked route that can be reached from the castle through unmarked routes.
    // An explicit work list stands in for recursion, which a long route chain would take as
    // deep as the routes are many; each end is expanded once.
    void MarkRouteGroup(std::string_view shiroId, RouteMarks& marks) {
        const std::uint32_t start = numbers.Find(shiroId);
        if (expanded.empty()) expanded.assign(numbers.Size(), false);
        if (expanded[start]) return;
        expanded[start] = true;
        std::vector<std::uint32_t> work{start};
        while (!work.empty()) {
            const std::uint32_t end = work.back();
            work.pop_back();
            for (std::size_t i = firstRow[end]; i < firstRow[end + 1]; ++i) {
                const std::size_t row = rowsAt[i];
                if (marks[row]) continue;
                marks[row] = true;
                const std::uint32_t other = ends[row].a == end ? ends[row].b : ends[row].a;
                if (!expanded[other]) {
                    expanded[other] = true;
                    work.push_back(other);
                }
            }
        }
    }

private:
    const IdSet& numbers;
    const std::vector<RouteEnds::Ends>& ends;
    // Row numbers fit in 32 bits (a table holds at most 2,147,483,647 rows); half the size of
    // std::size_t is half the memory a long chain touches.
    std::vector<std::uint32_t> firstRow;
    std::vector<std::uint32_t> rowsAt;
    std::vector<bool> expanded;
};

}  // namespace

// A network of n routes that hangs together has n + 1 ends at most, and a chain or a tree has
// exactly that many: room for them is made once.
RouteEnds::RouteEnds(const ShiroConnectTable& routes) : numbers(routes.size() + 1) {
    ends.reserve(routes.size());
    // A route often starts at a castle of the route before it, as in a chain of routes listed
    // in order: such an end takes its number from that row instead of from a lookup in the
    // table of a million ids, each a miss of the processor's caches.
    const ShiroConnectRow* previous = nullptr;
    const auto numberOf = [&](std::string_view id, std::uint64_t hash) {
        if (previous != nullptr) {
            if (byte_scan::SameText(id, previous->shiroA)) return ends.back().a;
            if (byte_scan::SameText(id, previous->shiroB)) return ends.back().b;
        }
        return numbers.Add(id, hash);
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
            const ShiroConnectRow& route = routes[first + i];
            const std::uint32_t a = numberOf(route.shiroA, hashes[2 * i]);
            const std::uint32_t b = numberOf(route.shiroB, hashes[2 * i + 1]);
            ends.push_back({a, b});
            previous = &route;
        }
    }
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
    const IdSet& ends = routeEnds.Of(tables.shiroConnectTable).Numbers();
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
