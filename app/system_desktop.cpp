// The desktop that the window runs on, apart from its toolkit.
#include "app/system_desktop.h"

#include "output/viewer.h"

void SystemDesktop::StartViewer(const std::filesystem::path& reportPath) {
    StartReportViewer(ProgramFolder(), reportPath);
}
