// The whole check run on bytes in memory, with the invariants every outcome must keep.
#include "tests/fuzz/fuzz_pipeline.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "checks/check_order.h"
#include "output/report_file.h"
#include "scenario/check_error.h"
#include "scenario/cp932.h"
#include "scenario/line_reader.h"
#include "tests/read_comparison.h"
#include "tests/reference_checks.h"

namespace {

constexpr std::size_t kReferenceSizeLimit = 64 * 1024;

[[noreturn]] void Finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "FINDING: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Hands out the bytes a few at a time, so that lines and double-byte characters are cut at
// every possible place between two reads.
class TrickleSource : public ByteSource {
public:
    explicit TrickleSource(std::string_view bytes) : bytes(bytes) {}
    std::size_t Read(char* buffer, std::size_t size, std::uint64_t) override {
        std::size_t count = std::min({size, bytes.size(), std::size_t{1} + turn++ % 7});
        std::memcpy(buffer, bytes.data(), count);
        bytes.remove_prefix(count);
        return count;
    }

private:
    std::string_view bytes;
    std::size_t turn = 0;
};

// What one way of running came to: the failure's text, or the report's text.
struct Outcome {
    bool failed = false;
    std::string text;
    bool hasEntryLines = false;
    bool operator==(const Outcome&) const = default;
};

using Build = void (*)(const ScenarioTables&, ReportText&);

Outcome OutcomeOf(const ScenarioTables& tables, Build build) {
    Outcome outcome;
    ReportText report;
    try {
        build(tables, report);
    } catch (const CheckError& error) {
        return {true, error.what(), false};
    }
    outcome.text = report.text;
    outcome.hasEntryLines = report.hasEntryLines;
    return outcome;
}

// The tables of a read, or the failure that ended it.
struct ReadResult {
    bool failed = false;
    std::string failure;
    ScenarioTables tables;
};

template <typename Read>
ReadResult ReadWith(Read read) {
    ReadResult result;
    try {
        result.tables = read();
    } catch (const CheckError& error) {
        result.failed = true;
        result.failure = error.what();
    }
    return result;
}

Outcome ReadAndBuild(const ReadResult& read, Build build) {
    if (read.failed) return {true, read.failure, false};
    return OutcomeOf(read.tables, build);
}

// A report's lines: the title block, then for each of the twenty sections an empty line, its
// heading and at least one more line; no other line is empty, as no entry is.
void CheckLayout(const std::string& text) {
    std::size_t empties = 0;
    std::size_t start = 0;
    std::string_view view = text;
    while (true) {
        std::size_t end = view.find("\r\n", start);
        std::string_view line =
            view.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.find_first_of("\r\n") != std::string_view::npos) {
            Finding("bare CR or LF in report", text);
        }
        if (line.empty() && end == std::string_view::npos) Finding("report ends in CR LF", text);
        if (line.empty()) {
            if (empties >= kReportHeadings.size()) Finding("more than twenty empty lines", text);
            std::size_t headingStart = end + 2;
            if (view.substr(headingStart, kReportHeadings[empties].size()) !=
                kReportHeadings[empties]) {
                Finding("heading out of place", text);
            }
            ++empties;
        }
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    if (empties != kReportHeadings.size()) Finding("not twenty sections", text);
}

}  // namespace

void RunWholePipeline(std::string_view bytes, const ReadLimits& limits) {
    try {
        const ReadResult read = ReadWith([&] { return ReadScenarioBytes(bytes, limits); });
        const Outcome whole = ReadAndBuild(read, BuildReport);
        // The reference scans nested loops: beyond small inputs it would only measure itself.
        const Outcome reference =
            bytes.size() <= kReferenceSizeLimit ? ReadAndBuild(read, ReferenceBuildReport) : whole;
        const Outcome pieces = ReadAndBuild(ReadWith([&] {
                                                TrickleSource trickle(bytes);
                                                return ReadScenarioFrom(trickle, limits);
                                            }),
                                            BuildReport);
        if (!(whole == pieces)) {
            Finding("reading in pieces differs", whole.text + "\n---\n" + pieces.text);
        }
        if (!(whole == reference)) {
            Finding("report differs from the reference build",
                    whole.text + "\n---\n" + reference.text);
        }
        // The tolerant read fails where the strict one does, and is otherwise the same read.
        if (const std::string difference = ModesDifference(bytes, limits); !difference.empty()) {
            Finding("tolerant read differs from the strict read", difference);
        }
        if (whole.failed) return;

        CheckLayout(whole.text);
        // Every text of a report comes from decoded CP932, so it encodes, and back again.
        ReportText report{whole.text, whole.hasEntryLines};
        std::string encoded;
        try {
            encoded = EncodeReport(report);
        } catch (const CheckError& error) {
            Finding("report of a decoded scenario does not encode", error.what());
        }
        if (encoded.size() < 2 || encoded.compare(encoded.size() - 2, 2, "\r\n") != 0) {
            Finding("report file does not end in CR LF");
        }
        Cp932Decoder decoder;
        std::string decoded;
        if (decoder.Decode(encoded, decoded)) Finding("report file is not CP932");
        if (decoded != whole.text + "\r\n") Finding("report file does not decode to the report");
    } catch (const std::exception& error) {
        Finding("an exception other than CheckError", error.what());
    }
}
