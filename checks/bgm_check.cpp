// The BGM check: a BGM line given more than once.
#include "checks/bgm_check.h"

#include <string>

void CheckBgm(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(report, SectionId::kBgm);
    if (tables.bgmCount > 1) {
        section.AddEntry("BGM設定が" + std::to_string(tables.bgmCount) + "回設定されています",
                         tables.secondBgmLine);
    }
    section.Finish();
}
