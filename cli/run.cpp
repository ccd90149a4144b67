// The text run and the located run of the command line, and its failure path.
#include "cli/run.h"

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/check_order.h"
#include "checks/id_checks.h"
#include "cli/destination.h"
#include "cli/exit_status.h"
#include "cli/platform.h"
#include "output/failure_text.h"
#include "output/located_baseline.h"
#include "output/located_findings.h"
#include "scenario/check_error.h"
#include "scenario/scenario_reader.h"
#include "scenario/text.h"

namespace {

// The failure message on standard error.
void ShowMessage(std::string_view description) {
    // Escaped again, so that no text of a library's (a path in a filesystem error) can put
    // bytes on standard error that are not UTF-8.
    std::cerr << FailureMessage(EscapeUnprintable(description), "\n") << '\n';
}

// A warning of the report's write, as one line on standard error.
void ShowWarning(const WriteWarning& warning) {
    if (warning) std::cerr << "警告：" << EscapeUnprintable(*warning) << '\n';
}

// Fails the run before anything is written where a standard stream it writes into is the
// scenario: standard error, which takes any run's failure message, and standard output where the
// run writes there (its located output, or the report without -o or with -o -).
void RefuseStreamsOnScenario(const Options& options, FailurePath& failure) {
    if (std::optional<std::string> refusal = StreamOnScenario(kStandardError, options.scenario)) {
        // Its message would land on the scenario as well: the exit status alone tells it.
        failure.ShowNothing();
        throw CheckError(*refusal);
    }
    const bool onStandardOutput =
        options.format != Format::kText || !options.report || *options.report == "-";
    if (!onStandardOutput) return;
    if (std::optional<std::string> refusal = StreamOnScenario(kStandardOutput, options.scenario)) {
        throw CheckError(*refusal);
    }
}

// Reads the scenario, builds its report into text, also collecting the findings into
// text.located where that is set, and writes the report to destination, if any, which the
// caller decides before the scenario is read. Whether the report has findings.
bool CheckScenario(const std::filesystem::path& scenarioPath,
                   const std::optional<Destination>& destination, ReportText& text) {
    BuildReport(ReadScenario(scenarioPath), text);
    if (destination) ShowWarning(WriteReport(*destination, text));
    return text.hasEntryLines;
}

EditorLines EditorLinesOf(Format format) {
    switch (format) {
        case Format::kGnu:
            return EditorLines::kGnu;
        case Format::kTagJump:
            return EditorLines::kTagJump;
        case Format::kText:
        case Format::kJson:
            break;
    }
    throw std::logic_error("a format without editor lines");
}

int RunText(const Options& options) {
    ReportText text;
    return CheckScenario(options.scenario, FindDestination(options.report, options.scenario, false),
                         text)
               ? kFindings
               : kNoFinding;
}

// The findings with their lines as JSON or as editor lines on standard output, leaving out
// those of the baseline; REPORT, where given, still receives the whole report.
int RunLocated(const Options& options, FailurePath& failure) {
    // Before the scenario: a baseline that cannot be read fails the run as any run fails.
    std::optional<Baseline> baseline;
    if (options.baseline) baseline = ReadBaseline(*options.baseline);
    // A tag jump opens the file from the editor's folder, not the one the tool ran in.
    const std::filesystem::path shown = options.format == Format::kTagJump
                                            ? std::filesystem::absolute(options.scenario)
                                            : options.scenario;
    failure.ShowInFormat(options.format, shown);
    std::optional<Destination> destination;
    if (options.report) destination = FindDestination(options.report, options.scenario, true);
    // The findings are places in the report's text, which is all that is kept of the run; the
    // tables are gone before the output is made, and it is written out as it is made.
    ReportText text;
    LocatedFindings located(text.text);
    text.located = &located;
    CheckScenario(options.scenario, destination, text);
    if (baseline) located = LeaveOutBaseline(located, *baseline);
    // The checks of ids read the file once more, for what the reader records of its rows, which
    // the strict reading that made the report does not. That reading has failed where the file
    // cannot be read; a line this one cannot read is a file changed in between, and fails alike.
    std::optional<std::vector<LocatedIdFinding>> ids;
    if (options.ids) {
        IdFieldRecorder recorder;
        FileSource source(options.scenario);
        const TolerantRead read = ReadScenarioTolerantly(source, {}, &recorder);
        if (!read.failures.empty()) {
            throw CheckError(read.failures.front().description, read.failures.front().line);
        }
        ids = recorder.Findings();
    }
    failure.ShowAsMessage();
    // In the run's code page, where a character it cannot hold is written as "?": only a path
    // can hold one, since the findings' texts were read from CP932.
    const auto write = [](std::string_view piece) { WriteOutput(piece); };
    const std::vector<LocatedIdFinding>* idFindings = ids ? &*ids : nullptr;
    if (options.format == Format::kJson) {
        WriteFindingsJson(shown, located, write, idFindings);
    } else {
        WriteFindingsEditorLines(EditorLinesOf(options.format), shown, located, write, idFindings);
    }
    return located.HasFindings() || (ids && !ids->empty()) ? kFindings : kNoFinding;
}

}  // namespace

void FailurePath::ShowInFormat(Format shownFormat, const std::filesystem::path& scenarioPath) {
    format = shownFormat;
    scenario = scenarioPath;
}

void FailurePath::ShowAsMessage() { format = Format::kText; }

void FailurePath::ShowNothing() { shown = false; }

int FailurePath::Show(const std::exception& error) const {
    if (!shown) return kFailure;
    switch (format) {
        case Format::kText:
            ShowMessage(DescribeFailure(error));
            break;
        case Format::kJson:
            // Standard output that cannot take the document gets the message instead.
            if (std::optional<std::string> unwritten =
                    TryWriteOutput(FailureJson(scenario, DescribeRunFailure(error)))) {
                ShowMessage(*unwritten);
            }
            break;
        case Format::kGnu:
        case Format::kTagJump: {
            std::string line =
                FailureEditorLine(EditorLinesOf(format), scenario, DescribeRunFailure(error));
            line.pop_back();  // its line feed, which is no byte to escape
            std::cerr << EscapeUnprintable(line) << '\n';
            break;
        }
    }
    return kFailure;
}

int Run(const Options& options, FailurePath& failure) {
    // Standard error takes the code page of the run's lines too, so that a reader of either
    // stream (an editor taking the tool's output, a pipe into another program) reads one
    // encoding.
    SetCodePage(kStandardOutput,
                options.format == Format::kJson ? kUtf8CodePage : options.codePage);
    SetCodePage(kStandardError, options.codePage);
    RefuseStreamsOnScenario(options, failure);
    return options.format == Format::kText ? RunText(options) : RunLocated(options, failure);
}
