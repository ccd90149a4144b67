// Which file a path is, where the report would land on the scenario.
#include "output/file_identity.h"

#include "scenario/check_error.h"
#include "scenario/text.h"

void RefuseReportOnScenario(const std::filesystem::path& report,
                            const std::filesystem::path& scenario) {
    const std::optional<FileIdentity> reportFile = IdentityOf(report);
    if (!reportFile || reportFile != IdentityOf(scenario)) return;
    throw CheckError("レポートファイル「" + PathText(report) + "」はシナリオファイル「" +
                     PathText(scenario) + "」と同じファイルです。");
}
