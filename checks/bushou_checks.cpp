// The general checks: more guns than ashigaru, born after the start year, dead before birth.
#include "checks/bushou_checks.h"

#include <string_view>

#include "checks/missing_tables.h"

namespace {

// Lists every general for which isFinding holds, in the order of the Bushou lines.
template <typename IsFinding>
void CheckBushou(const ScenarioTables& tables, ReportText& report, std::string_view heading,
                 IsFinding isFinding) {
    RequireRows(tables.bushouTable, kNoBushouLine);
    ReportSection section(report, heading);
    for (const BushouRow& bushou : tables.bushouTable) {
        if (isFinding(bushou)) section.AddEntry(bushou.bushouId, bushou.bushouName, bushou.line);
    }
    section.Finish();
}

}  // namespace

void CheckMoreGunsThanAshigaru(const ScenarioTables& tables, ReportText& report) {
    CheckBushou(tables, report, "■鉄砲数が足軽数より多い武将は次のとおりです｡",
                [](const BushouRow& bushou) { return bushou.guns > bushou.ashigaru; });
}

void CheckNegativeAge(const ScenarioTables& tables, ReportText& report) {
    CheckBushou(tables, report, "■シナリオ開始年に年齢がマイナスの武将は次のとおりです｡ ",
                [&tables](const BushouRow& bushou) {
                    return bushou.birthYear > tables.startYear && bushou.ageCheckExempt == 0;
                });
}

void CheckDeathBeforeBirth(const ScenarioTables& tables, ReportText& report) {
    CheckBushou(tables, report,
                "■没年が生年より前の武将は次のとおりです｡（没年タイプ「不詳」は除く） ",
                [](const BushouRow& bushou) {
                    return bushou.deathYearType != "UNKNOWN" && bushou.deathYear < bushou.birthYear;
                });
}
