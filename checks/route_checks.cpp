// The route checks: castles without any route, and route groups that do not hang together.
#include "checks/route_checks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/id_set.h"
#include "checks/id_text.h"
#include "checks/missing_tables.h"

namespace {

// One mark per route row: the rows of the route group found so far.
using RouteMarks = std::vector<bool>;

// Every route end numbered, and the route network as groups of ends: two ends are in one group
// when a chain of routes joins them (a union-find forest over the numbered ends, with ranks and
// path halving). Both route checks need the numbering, and on a long route chain numbering its
// ends is most of their cost, so it is made once for both.
class RouteNetwork {
public:
    // The table must outlive the network.
    explicit RouteNetwork(const ShiroConnectTable& routes)
        // A network of n routes that hangs together has n + 1 ends at most, and a chain or a
        // tree has exactly that many.
        : numbers(RouteEndAt{&routes}, 2 * routes.size(), routes.size() + 1) {
        firstEnds.reserve(routes.size());
        parent.reserve(routes.size() + 1);
        rank.reserve(routes.size() + 1);
        ShiroConnectRow previous;
        for (std::size_t row = 0; row < routes.size(); ++row) {
            const ShiroConnectRow route = routes[row];
            const std::uint32_t a = NumberOf(route.shiroA, row, 0, previous);
            const std::uint32_t b = NumberOf(route.shiroB, row, 1, previous);
            previous = route;
            // A row's group is that of its shiroA once shiroB is joined to it, so only shiroA's
            // number is kept.
            firstEnds.push_back(a);
            lastEnd = b;
            Join(a, b);
        }
    }

    bool HasEnd(std::string_view shiroId) const { return numbers.Contains(shiroId); }

    // Marks every unmarked route that can be reached from the castle through unmarked routes:
    // the routes whose ends are in the castle's group. Called for both ends of the first route,
    // with that route marked, the first call marks its whole route group and the second
    // nothing more.
    void MarkRouteGroup(std::string_view shiroId, RouteMarks& marks) {
        const std::uint32_t end = numbers.Find(shiroId);
        if (end == IdSlots::kAbsent) return;
        const std::uint32_t group = Root(end);
        if (group == markedGroup) return;
        markedGroup = group;
        for (std::size_t row = 0; row < firstEnds.size(); ++row) {
            if (!marks[row] && Root(firstEnds[row]) == group) marks[row] = true;
        }
    }

private:
    // A route often starts at a castle of the route before it, as in a chain of routes listed
    // in order: such an end takes its number from that row instead of from a lookup in a table
    // of all the ends, which in a large table is a miss of the processor's caches.
    std::uint32_t NumberOf(std::string_view id, std::size_t row, std::uint32_t side,
                           const ShiroConnectRow& previous) {
        if (row > 0) {
            if (id_text::SameText(id, previous.shiroA)) return firstEnds.back();
            if (id_text::SameText(id, previous.shiroB)) return lastEnd;
        }
        const std::uint32_t number = numbers.Add(id, static_cast<std::uint32_t>(2 * row + side));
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

    IdSet<RouteEndAt> numbers;
    std::vector<std::uint32_t> firstEnds;  // the number of each row's shiroA
    std::uint32_t lastEnd = 0;             // the number of the last row's shiroB
    std::vector<std::uint32_t> parent;     // by end number
    std::vector<std::uint8_t> rank;        // at most the logarithm of the number of ends
    std::uint32_t markedGroup = IdSlots::kAbsent;
};

// The name of the first castle with the id; empty when no castle has it.
std::string_view FindShiroName(const ShiroTable& shiroTable, std::string_view shiroId) {
    for (const ShiroRow& shiro : shiroTable) {
        if (shiro.shiroId == shiroId) return shiro.shiroName;
    }
    return {};
}

void CheckShiroWithoutRoute(const ScenarioTables& tables, const RouteNetwork& network,
                            ReportText& report) {
    ReportSection section(report, SectionId::kShiroWithoutRoute);
    for (const ShiroRow& shiro : tables.shiroTable) {
        if (!network.HasEnd(shiro.shiroId)) {
            section.AddEntry(shiro.shiroId, shiro.shiroName, shiro.line);
        }
    }
    section.Finish();
}

void CheckRouteGroups(const ScenarioTables& tables, RouteNetwork& network, ReportText& report) {
    const ShiroConnectTable& routes = tables.shiroConnectTable;
    ReportSection section(report, SectionId::kRouteGroups);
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
        section.AddEntry(finding, routes[row].line);
        section.AddFixedLine("他にも経路グループ同士が接続していない可能性があります。");
        break;
    }
    section.Finish();
}

}  // namespace

void CheckRoutes(const ScenarioTables& tables, ReportText& report) {
    RequireRows(tables.shiroTable, kNoShiroLine);
    RequireRows(tables.shiroConnectTable, kNoShiroConnectLine);
    // The network lives for the two checks only: it is let go before the checks after them.
    RouteNetwork network(tables.shiroConnectTable);
    CheckShiroWithoutRoute(tables, network, report);
    CheckRouteGroups(tables, network, report);
}
