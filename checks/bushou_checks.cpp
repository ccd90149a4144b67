// The general checks: more guns than ashigaru, born after the start year, dead before birth.
#include "checks/bushou_checks.h"

#include "checks/missing_tables.h"

namespace {

// Lists every general for which isFinding holds, in the order of the Bushou lines.
template <typename IsFinding>
void CheckBushou(const ScenarioTables& tables, ReportText& report, SectionId id,
                 IsFinding isFinding) {
    RequireRows(tables.bushouTable, kNoBushouLine);
    ReportSection section(report, id);
    for (const BushouRow& bushou : tables.bushouTable) {
        if (isFinding(bushou)) section.AddEntry(bushou.bushouId, bushou.bushouName, bushou.line);
    }
    section.Finish();
}

}  // namespace

void CheckMoreGunsThanAshigaru(const ScenarioTables& tables, ReportText& report) {
    CheckBushou(tables, report, SectionId::kMoreGunsThanAshigaru,
                [](const BushouRow& bushou) { return bushou.guns > bushou.ashigaru; });
}

void CheckNegativeAge(const ScenarioTables& tables, ReportText& report) {
    CheckBushou(tables, report, SectionId::kNegativeAge, [&tables](const BushouRow& bushou) {
        return bushou.birthYear > tables.startYear && bushou.ageCheckExempt == 0;
    });
}

void CheckDeathBeforeBirth(const ScenarioTables& tables, ReportText& report) {
    CheckBushou(tables, report, SectionId::kDeathBeforeBirth, [](const BushouRow& bushou) {
        return bushou.deathYearType != "UNKNOWN" && bushou.deathYear < bushou.birthYear;
    });
}
