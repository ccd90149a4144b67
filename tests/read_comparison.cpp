// The strict and the tolerant read held together.
#include "tests/read_comparison.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <tuple>

#include "scenario/check_error.h"
#include "scenario/line_reader.h"
#include "tests/row_columns.h"

namespace {

// Reads the same bytes with the strict and the tolerant reader and describes how the results
// disagree, as text that is empty when they agree. ModesDifference leads: it compares the failures
// first, then blanks the failed lines through WithLinesBlanked, reads the result strictly and
// passes both sets of tables to TablesDifference. CompareRows then holds each table's rows against
// each other by way of ColumnsAndLine. The failures must stand in strictly rising line order,
// because WithLinesBlanked walks them with a single forward cursor.
template <typename Row>
auto ColumnsAndLine(const Row& row) {
    // Row types with a line member are compared by it too, so equal columns read from different
    // lines still count as a difference.
    if constexpr (requires { row.line; }) {
        return std::tuple_cat(Columns(row), std::tie(row.line));
    } else {
        return Columns(row);
    }
}

// Bare string entries have no columns; the one-element tuple lets CompareRows treat them like
// rows.
auto ColumnsAndLine(std::string_view entry) { return std::make_tuple(entry); }

template <typename Table>
void CompareRows(const char* name, const Table& expected, const Table& actual,
                 std::ostringstream& out) {
    if (expected.size() != actual.size()) {
        out << name << ": " << expected.size() << " rows expected, " << actual.size() << " read\n";
        // Stopping here also keeps the loop below from indexing past the end of the shorter table.
        return;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (ColumnsAndLine(expected[i]) != ColumnsAndLine(actual[i])) {
            out << name << ": row " << i << " differs\n";
            return;
        }
    }
}

}  // namespace

std::string TablesDifference(const ScenarioTables& expected, const ScenarioTables& actual) {
    std::ostringstream out;
    CompareRows("daimyouTable", expected.daimyouTable, actual.daimyouTable, out);
    CompareRows("fusenMembers", expected.fusenMembers, actual.fusenMembers, out);
    CompareRows("subordinationTies", expected.subordinationTies, actual.subordinationTies, out);
    CompareRows("shiroTable", expected.shiroTable, actual.shiroTable, out);
    CompareRows("shiroConnectTable", expected.shiroConnectTable, actual.shiroConnectTable, out);
    CompareRows("tradingPartnerTable", expected.tradingPartnerTable, actual.tradingPartnerTable,
                out);
    CompareRows("tradingPortList", expected.tradingPortList, actual.tradingPortList, out);
    CompareRows("bushouTable", expected.bushouTable, actual.bushouTable, out);
    CompareRows("eventTable", expected.eventTable, actual.eventTable, out);
    if (std::tie(expected.startYear, expected.bgmCount, expected.secondBgmLine) !=
        std::tie(actual.startYear, actual.bgmCount, actual.secondBgmLine)) {
        out << "startYear, bgmCount or secondBgmLine differs\n";
    }
    return out.str();
}

std::string WithLinesBlanked(std::string_view bytes, const std::vector<LineFailure>& failures) {
    std::string kept;
    std::uint64_t line = 1;
    bool lineStart = true;
    // This index only moves forward, past failures on lines already left behind.
    std::size_t failure = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        while (failure < failures.size() && failures[failure].line < line) ++failure;
        const char c = bytes[i];
        const bool lineEnd = c == '\r' || c == '\n';
        if (lineEnd || failure == failures.size() || failures[failure].line != line) {
            kept += c;
        } else if (lineStart) {
            kept += ' ';
        }
        lineStart = false;
        // CR LF is one line end, as a lone CR and a lone LF are.
        if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            lineStart = true;
        }
    }
    return kept;
}

std::string ModesDifference(std::string_view bytes, const ReadLimits& limits) {
    std::optional<CheckError> strictFailure;
    ScenarioTables strict;
    try {
        strict = ReadScenarioBytes(bytes, limits);
    } catch (const CheckError& error) {
        strictFailure = error;
    }
    MemorySource source(bytes);
    const TolerantRead tolerant = ReadScenarioTolerantly(source, limits);
    const std::vector<LineFailure>& failures = tolerant.failures;
    for (std::size_t i = 1; i < failures.size(); ++i) {
        if (failures[i - 1].line >= failures[i].line) return "failures out of line order";
    }
    // True when exactly one of the two reads failed.
    if (strictFailure.has_value() != !failures.empty()) {
        return strictFailure ? std::string("strict read fails, tolerant has no failure: ") +
                                   strictFailure->what()
                             : "tolerant read fails, strict does not: " + failures[0].description;
    }
    if (strictFailure) {
        // failures[0] exists here: the check above has made sure that a strict failure comes with
        // a tolerant one.
        if (failures[0].description != strictFailure->what() ||
            strictFailure->LineNumber() != failures[0].line) {
            return "first failure " + std::to_string(failures[0].line) + " " +
                   failures[0].description + ", strict " + strictFailure->what();
        }
        try {
            // The strict read throws at its first failure and leaves no tables, so a second read
            // without the failed lines supplies the ones to compare.
            strict = ReadScenarioBytes(WithLinesBlanked(bytes, failures), limits);
        } catch (const CheckError& error) {
            return std::string("with the failed lines blanked the strict read fails: ") +
                   error.what();
        }
    }
    return TablesDifference(strict, tolerant.tables);
}
