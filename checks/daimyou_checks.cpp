// The daimyo relation checks: vassal ties that contradict other ties or the alliances.
#include "checks/daimyou_checks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "checks/id_tables.h"

namespace {

// The subordinate ids of the ties by their rows.
struct SubordinateIdAt {
    // Points at the caller's ties rather than holding a copy, so they must outlive this object and
    // keep their row order.
    const SubordinationTies* ties;
    std::string_view operator()(std::uint32_t row) const { return (*ties)[row].subordinateId; }
};

// How many tie lines name each subordinate id: 1, or 2 for two or more.
class SubordinateCounts {
public:
    explicit SubordinateCounts(const SubordinationTies& ties)
        : ids(SubordinateIdAt{&ties}, ties.size(), ties.size()) {
        for (std::size_t row = 0; row < ties.size(); ++row) {
            // Ids are numbered from 0 as they first appear, and a repeated id gets its earlier
            // number back. Ties naming A, B, A give 0, 1, 0 and end with counts 2, 1.
            const std::uint32_t number =
                ids.Add(ties[row].subordinateId, static_cast<std::uint32_t>(row));
            if (number == counts.size()) counts.push_back(0);
            // Stops at 2 because the checks only ask whether an id is named at all or more than
            // once.
            if (counts[number] < 2) ++counts[number];
        }
    }
    int Count(std::string_view id) const {
        const std::uint32_t number = ids.Find(id);
        // An id that no tie names has no slot in counts, so it must be caught before the indexing.
        return number == kAbsentId ? 0 : counts[number];
    }

private:
    PlacedIds<SubordinateIdAt> ids;
    std::vector<int> counts;
};

}  // namespace

void CheckSeveralMasters(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(report, SectionId::kSeveralMasters);
    if (!tables.subordinationTies.empty()) {
        const SubordinateCounts counts(tables.subordinationTies);
        // Walking the daimyo rows rather than the ties lists a daimyo once per row, in table
        // order, however many ties name it. A tie id without a daimyo row is not reported.
        for (const DaimyouRow& daimyou : tables.daimyouTable) {
            if (counts.Count(daimyou.daimyouId) >= 2) {
                section.AddEntry(daimyou.daimyouId, daimyou.daimyouName, daimyou.line);
            }
        }
    }
    section.Finish();
}

void CheckSubordinateInFusen(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(report, SectionId::kSubordinateInFusen);
    // An entry has to be in both tables, so one empty table already rules out every finding; the
    // section is still finished below.
    if (!tables.subordinationTies.empty() && !tables.fusenMembers.empty()) {
        const SubordinateCounts subordinates(tables.subordinationTies);
        const auto members = IdsOf(tables.fusenMembers);
        for (const DaimyouRow& daimyou : tables.daimyouTable) {
            if (subordinates.Count(daimyou.daimyouId) > 0 && members.Contains(daimyou.daimyouId)) {
                section.AddEntry(daimyou.daimyouId, daimyou.daimyouName, daimyou.line);
            }
        }
    }
    section.Finish();
}

void CheckSubordinateAsMaster(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(report, SectionId::kSubordinateAsMaster);
    if (!tables.subordinationTies.empty()) {
        const SubordinateCounts subordinates(tables.subordinationTies);
        const auto masters = IdsOf(tables.subordinationTies, &SubordinationTie::masterId);
        for (const DaimyouRow& daimyou : tables.daimyouTable) {
            // With A under B and B under C, only B is on both sides and gets listed. A tie naming
            // one id as both master and subordinate also lists it.
            if (subordinates.Count(daimyou.daimyouId) > 0 && masters.Contains(daimyou.daimyouId)) {
                section.AddEntry(daimyou.daimyouId, daimyou.daimyouName, daimyou.line);
            }
        }
    }
    section.Finish();
}
