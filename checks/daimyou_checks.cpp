// The daimyo relation checks: daimyo without a castle and contradicting vassal ties.
#include "checks/daimyou_checks.h"

#include <string_view>
#include <unordered_map>

#include "checks/id_set.h"
#include "checks/missing_tables.h"

namespace {

// For each subordinate id, how many tie lines name it: 1, or 2 for two or more.
using SubordinateCounts = std::unordered_map<std::string_view, int>;

SubordinateCounts CountSubordinates(const SubordinationTies& ties) {
    SubordinateCounts counts;
    for (const SubordinationTie& tie : ties) {
        int& count = counts[tie.subordinateId];
        if (count < 2) ++count;
    }
    return counts;
}

}  // namespace

void CheckDaimyouWithoutShiro(const ScenarioTables& tables, ReportText& report) {
    RequireRows(tables.daimyouTable, kNoDaimyouLine);
    RequireRows(tables.shiroTable, kNoShiroLine);
    ReportSection section(report, "■城がない大名は次のとおりです。");
    IdSet owners;
    for (const ShiroRow& shiro : tables.shiroTable) owners.insert(shiro.ownerDaimyou);
    for (const DaimyouRow& daimyou : tables.daimyouTable) {
        if (!owners.contains(daimyou.daimyouId)) {
            section.AddEntry(daimyou.daimyouId, daimyou.daimyouName);
        }
    }
    section.Finish();
}

void CheckSeveralMasters(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(report, "■複数の大名に従属または臣従している大名は次のとおりです。");
    if (!tables.subordinationTies.empty()) {
        const SubordinateCounts counts = CountSubordinates(tables.subordinationTies);
        for (const DaimyouRow& daimyou : tables.daimyouTable) {
            auto found = counts.find(daimyou.daimyouId);
            if (found != counts.end() && found->second >= 2) {
                section.AddEntry(daimyou.daimyouId, daimyou.daimyouName);
            }
        }
    }
    section.Finish();
}

void CheckSubordinateInFusen(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(
        report, "■従属または臣従しているが、他の大名と不戦同盟関係にある大名は次のとおりです。");
    if (!tables.subordinationTies.empty() && !tables.fusenMembers.empty()) {
        const SubordinateCounts subordinates = CountSubordinates(tables.subordinationTies);
        const IdSet members(tables.fusenMembers.begin(), tables.fusenMembers.end());
        for (const DaimyouRow& daimyou : tables.daimyouTable) {
            if (subordinates.contains(daimyou.daimyouId) && members.contains(daimyou.daimyouId)) {
                section.AddEntry(daimyou.daimyouId, daimyou.daimyouName);
            }
        }
    }
    section.Finish();
}

void CheckSubordinateAsMaster(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(
        report, "■従属または臣従しているが、他の大名の主家になっている大名は次のとおりです。");
    if (!tables.subordinationTies.empty()) {
        const SubordinateCounts subordinates = CountSubordinates(tables.subordinationTies);
        IdSet masters;
        for (const SubordinationTie& tie : tables.subordinationTies) masters.insert(tie.masterId);
        for (const DaimyouRow& daimyou : tables.daimyouTable) {
            if (subordinates.contains(daimyou.daimyouId) && masters.contains(daimyou.daimyouId)) {
                section.AddEntry(daimyou.daimyouId, daimyou.daimyouName);
            }
        }
    }
    section.Finish();
}
