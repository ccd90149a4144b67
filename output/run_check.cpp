// The check run: read the scenario, build the report, save it, show it; one failure path.
#include "output/run_check.h"

#include <stdexcept>

#include "checks/check_order.h"
#include "output/failure_text.h"
#include "output/file_identity.h"
#include "output/report_file.h"
#include "scenario/scenario_reader.h"

namespace {

// Keeps the busy pointer on for as long as it lives.
class BusyPointer {
public:
    explicit BusyPointer(Desktop& desktop) : desktop(desktop) { desktop.SetBusy(true); }
    ~BusyPointer() { Restore(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    void Restore() {
        if (busy) desktop.SetBusy(false);
        busy = false;
    }

private:
    Desktop& desktop;
    bool busy = true;
};

}  // namespace

bool RunCheck(const std::filesystem::path& scenarioPath, Desktop& desktop, ReportText& report,
              const std::function<void(const std::string& message)>& showFailure,
              ReplaceSteps& steps) {
    if (!showFailure) throw std::logic_error("RunCheck needs a way to show its failure");
    BusyPointer busy(desktop);
    report = ReportText{};
    try {
        const std::filesystem::path reportPath = ReportPath(desktop.ProgramFolder());
        RefuseReportOnScenario(reportPath, scenarioPath);
        ScenarioTables tables = ReadScenario(scenarioPath);
        BuildReport(tables, report);
        // A warning comes only once the new report is in place: the run has succeeded and its
        // viewer shows the report, and the window has no place for a line besides.
        [[maybe_unused]] const WriteWarning warning =
            WriteReportAtomically(reportPath, report, steps);
        desktop.StartViewer(reportPath);
        return true;
    } catch (const std::exception& error) {
        // The scenario and the report file are closed by now; the message is shown with the
        // ordinary pointer.
        busy.Restore();
        showFailure(FailureMessage(DescribeFailure(error)));
        return false;
    }
}
