// Times the twenty checks on large scenarios built in memory, and a whole run from scenario text
// (reading plus checks), for each benchmark shape.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_scenarios.h"
#include "checks/check_order.h"
#include "scenario/scenario_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts out with the defaults that apply to an option left out of the command line. ParseOptions
// overwrites the fields one by one, so when an option is given twice the last one counts.
struct Options {
    std::string shape;  // empty: every shape
    std::size_t runs = 5;
    std::size_t sizePercent = 100;
};

// One row of the closing table. RunShape fills it step by step as each figure is measured, and
// PrintSummary reads it after the last shape has run.
struct ShapeFigures {
    // A view of the name held by the BenchShape, not a copy, so the shapes' names must outlive the
    // summary.
    std::string_view name;
    std::size_t rows = 0;
    double checkSeconds = 0;
    std::size_t reportBytes = 0;
    std::size_t entryLines = 0;
    std::size_t textBytes = 0;
    // Covers reading the text as well as BuildReport, so the gap to checkSeconds is roughly the
    // cost of reading.
    double readAndCheckSeconds = 0;
};

// The defaults and limits are repeated here as plain text, so a change to Options or ParseOptions
// has to be made here too.
constexpr std::string_view kUsage =
    "usage: check-bench [--shape NAME] [--runs N] [--size-percent P]\n"
    "  --shape NAME        run only the named shape\n"
    "  --runs N            timed runs per figure after one warm-up run (default 5)\n"
    "  --size-percent P    build every shape at P percent of its size, 1 to 400 (default 100)\n";

// Reads a count from min to max; says why and returns false when value is no such count.
bool ParseCount(std::string_view option, const std::string& value, std::size_t min, std::size_t max,
                std::size_t& count) {
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(value.c_str(), &end, 10);
    // strtoul accepts a leading minus and wraps the number round, hence the test of the first
    // character. It stops at the first character that is no digit, so "5x" leaves end at "x" and
    // is refused. A number too large for it comes back as the largest unsigned long, which is
    // above max.
    if (value.empty() || value[0] == '-' || *end != '\0' || parsed < min || parsed > max) {
        std::fprintf(stderr, "%.*s wants a count from %zu to %zu, not \"%s\"\n",
                     static_cast<int>(option.size()), option.data(), min, max, value.c_str());
        return false;
    }
    count = parsed;
    return true;
}

// Returns false, after saying why, when the arguments are not understood.
bool ParseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that stands last has no value, matches none of the branches and ends in the
        // usage text.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--shape" && hasValue) {
            // Any name is accepted here; main finds out whether a shape has it.
            options.shape = args[++i];
        } else if (args[i] == "--runs" && hasValue) {
            // The index moves on only after the call, because args[i] must still be the option's
            // name for the error message.
            if (!ParseCount(args[i], std::string(args[i + 1]), 1, 1000, options.runs)) return false;
            ++i;
        } else if (args[i] == "--size-percent" && hasValue) {
            if (!ParseCount(args[i], std::string(args[i + 1]), 1, 400, options.sizePercent)) {
                return false;
            }
            ++i;
        } else {
            std::fprintf(stderr, "%.*s", static_cast<int>(kUsage.size()), kUsage.data());
            return false;
        }
    }
    return true;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// One warm-up call, then the median of runs timed calls; each call times itself, so that what
// it frees after the clock stops is not counted.
template <typename TimedRun>
double MedianSeconds(std::size_t runs, TimedRun timedRun) {
    // The result is dropped, so first-time costs such as cold caches stay out of the median.
    timedRun();
    std::vector<double> times;
    for (std::size_t i = 0; i < runs; ++i) times.push_back(Seconds(timedRun()));
    std::sort(times.begin(), times.end());
    // With 5 runs the median is times[2]; with 4 it is the mean of times[1] and times[2]. There
    // must be at least one run, which ParseCount ensures with its minimum of 1.
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

// Adds up the same nine tables that RowBreakdown lists, so a new table belongs in both. FUSEN
// members are counted singly: a pair adds two rows.
std::size_t RowCount(const ScenarioTables& tables) {
    return tables.daimyouTable.size() + tables.fusenMembers.size() +
           tables.subordinationTies.size() + tables.shiroTable.size() +
           tables.shiroConnectTable.size() + tables.tradingPartnerTable.size() +
           tables.tradingPortList.size() + tables.bushouTable.size() + tables.eventTable.size();
}

std::string RowBreakdown(const ScenarioTables& tables) {
    struct Count {
        const char* name;
        std::size_t count;
    };
    const Count counts[] = {
        {"daimyo", tables.daimyouTable.size()},
        {"FUSEN members", tables.fusenMembers.size()},
        {"ties", tables.subordinationTies.size()},
        {"castles", tables.shiroTable.size()},
        {"routes", tables.shiroConnectTable.size()},
        {"trade partners", tables.tradingPartnerTable.size()},
        {"trade port entries", tables.tradingPortList.size()},
        {"generals", tables.bushouTable.size()},
        {"event rows", tables.eventTable.size()},
    };
    std::string text;
    for (const Count& count : counts) {
        // Empty tables are left out, and the separator is written only once something precedes it,
        // so skipped tables leave no stray commas.
        if (count.count == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(count.name) + " " + std::to_string(count.count);
    }
    return text;
}

// The lines of the report that are findings: every line but the title block, the empty line
// and heading that open each section, "（該当なし）" and the two fixed lines that some sections
// add (the note under the variable-use heading and the closing line of a route group finding).
std::size_t EntryLineCount(std::string_view report) {
    constexpr std::size_t kTitleLines = 3;
    constexpr std::string_view kHeadingMark = "■";
    // This and the next constant are compared with whole lines, byte for byte including the
    // leading wide space. If the report's wording changes, these lines start to count as entries.
    constexpr std::string_view kVariableNote = "　（完全ではないので参考程度にしてください）";
    constexpr std::string_view kRouteGroupNote =
        "他にも経路グループ同士が接続していない可能性があります。";
    std::size_t entries = 0;
    std::size_t lineIndex = 0;
    std::size_t start = 0;
    // The test is <= so that the piece after a final line break is visited too; it is empty and
    // adds nothing. Stepping past the end by the length of a line break then ends the loop, as it
    // does after a last line without a break.
    while (start <= report.size()) {
        std::size_t end = report.find(kLineBreak, start);
        if (end == std::string_view::npos) end = report.size();
        const std::string_view line = report.substr(start, end - start);
        if (lineIndex >= kTitleLines && !line.empty() && !line.starts_with(kHeadingMark) &&
            line != kNothingFound && line != kVariableNote && line != kRouteGroupNote) {
            ++entries;
        }
        ++lineIndex;
        start = end + kLineBreak.size();
    }
    return entries;
}

// Returns false when the text does not read back into a scenario with the same report.
bool RunShape(const BenchShape& shape, const Options& options, ShapeFigures& figures) {
    std::printf("%.*s: %.*s", static_cast<int>(shape.name.size()), shape.name.data(),
                static_cast<int>(shape.summary.size()), shape.summary.data());
    if (options.sizePercent != 100) std::printf(" (at %zu%% of that size)", options.sizePercent);
    std::printf("\n");
    // Shows the heading before the slow work starts, even when the output goes to a pipe or file.
    std::fflush(stdout);
    figures.name = shape.name;

    Clock::time_point start = Clock::now();
    const ScenarioTables tables = shape.build(options.sizePercent);
    const double buildSeconds = Seconds(Clock::now() - start);
    figures.rows = RowCount(tables);
    std::printf("  rows             %zu (%s); built in %.3f s\n", figures.rows,
                RowBreakdown(tables).c_str(), buildSeconds);

    std::string report;
    figures.checkSeconds = MedianSeconds(options.runs, [&] {
        // Declared before the clock starts and moved out after it stops, so neither freeing the
        // previous report nor handing over this one is timed. After the last run, report holds
        // that run's text.
        ReportText built;
        const Clock::time_point begin = Clock::now();
        BuildReport(tables, built);
        const Clock::duration took = Clock::now() - begin;
        report = std::move(built.text);
        return took;
    });
    figures.reportBytes = report.size();
    figures.entryLines = EntryLineCount(report);
    std::printf("  BuildReport      %.3f s (median of %zu)\n", figures.checkSeconds, options.runs);
    std::printf("  report           %zu bytes of UTF-8, %zu entry lines\n", figures.reportBytes,
                figures.entryLines);
    std::fflush(stdout);

    // Writing the text is timed once only, as it is not among the figures of the summary.
    start = Clock::now();
    const std::string text = ScenarioText(tables);
    const double textSeconds = Seconds(Clock::now() - start);
    figures.textBytes = text.size();
    std::printf("  scenario text    %zu bytes; written in %.3f s\n", figures.textBytes,
                textSeconds);

    std::string textReport;
    figures.readAndCheckSeconds = MedianSeconds(options.runs, [&] {
        const Clock::time_point begin = Clock::now();
        // Fresh tables are read in every run. They are destroyed when the lambda returns, after
        // took has been fixed, so freeing them is not timed.
        const ScenarioTables read = ReadScenarioBytes(text);
        ReportText built;
        BuildReport(read, built);
        const Clock::duration took = Clock::now() - begin;
        textReport = std::move(built.text);
        return took;
    });
    std::printf("  read + report    %.3f s (median of %zu)\n", figures.readAndCheckSeconds,
                options.runs);
    std::fflush(stdout);
    // Compared last, so a shape that fails still has all its figures for the summary. Only the
    // reports are compared: a difference in the tables that no check reports would pass unnoticed.
    if (textReport != report) {
        std::fprintf(stderr,
                     "%.*s: the report from the scenario text differs from the report "
                     "from the tables\n",
                     static_cast<int>(shape.name.size()), shape.name.data());
        return false;
    }
    return true;
}

// Prints a Markdown table; the "---:" columns are aligned right.
void PrintSummary(const std::vector<ShapeFigures>& all) {
    std::printf(
        "\n| shape | rows | BuildReport | report bytes | entry lines | text bytes | "
        "read + BuildReport |\n|---|---:|---:|---:|---:|---:|---:|\n");
    for (const ShapeFigures& figures : all) {
        std::printf("| %.*s | %zu | %.3f s | %zu | %zu | %zu | %.3f s |\n",
                    static_cast<int>(figures.name.size()), figures.name.data(), figures.rows,
                    figures.checkSeconds, figures.reportBytes, figures.entryLines,
                    figures.textBytes, figures.readAndCheckSeconds);
    }
}

}  // namespace

// Exits with 0 when every shape run agreed, 1 when a report differed or an exception was thrown,
// and 2 for bad arguments or an unknown shape.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    try {
        std::vector<ShapeFigures> all;
        // Without a name there is nothing to look up, so this starts as true; otherwise the first
        // match sets it.
        bool known = options.shape.empty();
        bool agreed = true;
        for (const BenchShape& shape : BenchShapes()) {
            if (!options.shape.empty() && shape.name != options.shape) continue;
            known = true;
            // RunShape stands left of && so that it is called even after an earlier shape
            // disagreed; the other way round, the remaining shapes would be skipped. The reference
            // from emplace_back stays valid because the vector does not grow during the call.
            agreed = RunShape(shape, options, all.emplace_back()) && agreed;
        }
        if (!known) {
            std::fprintf(stderr,
                         "no shape is called \"%s\"; the shapes are:", options.shape.c_str());
            for (const BenchShape& shape : BenchShapes()) {
                std::fprintf(stderr, " %.*s", static_cast<int>(shape.name.size()),
                             shape.name.data());
            }
            std::fprintf(stderr, "\n");
            return 2;
        }
        PrintSummary(all);
        return agreed ? 0 : 1;
    } catch (const std::exception& e) {
        // An exception skips PrintSummary, so only the lines that RunShape has already printed
        // remain.
        std::fprintf(stderr, "check-bench failed: %s\n", e.what());
        return 1;
    }
}
