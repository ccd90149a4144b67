// Reads scenario text into the tables: each line is normalised, cut into fields and handed to
// the record rules of the open sections, then to the header keys and section openers.
#include "scenario/scenario_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/check_error.h"
#include "scenario/line_decoder.h"
#include "scenario/line_fields.h"
#include "scenario/line_reader.h"
#include "scenario/numbers.h"
#include "scenario/record_rules.h"
#include "scenario/text.h"

namespace {

using namespace scenario_section;

std::string StrictNumberFailure(StrictNumberStatus status, std::string_view field) {
    if (status == StrictNumberStatus::kNotANumber) {
        return "StartYear の値「" + Excerpt(field) + "」は整数ではありません。";
    }
    return "StartYear の値「" + Excerpt(field) + "」" + std::string(kBeyond32Bits);
}

// Whether text, trimmed, ends in the continuation mark: read from its end, without a call.
bool EndsInContinuationMark(std::string_view text) {
    static_assert(kContinuationMark.size() == 2);
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return end >= 2 && text[end - 1] == kContinuationMark[1] &&
           text[end - 2] == kContinuationMark[0];
}

// The shortest header key or opener: a shorter field 0 is none of them.
constexpr std::size_t kShortestKey = [] {
    std::size_t shortest = std::min(kStartYearKey.size(), kBgmKey.size());
    for (std::string_view opener : kSectionOpeners) shortest = std::min(shortest, opener.size());
    return shortest;
}();

// The reader looks for an opener only where field 0 ends in "{", and for a header key only where
// it does not.
static_assert([] {
    for (std::string_view opener : kSectionOpeners) {
        if (opener.empty() || opener.back() != '{') return false;
    }
    return kStartYearKey.back() != '{' && kBgmKey.back() != '{';
}());

// The number of tables in ScenarioTables, which ForEachTable visits.
constexpr std::size_t kTableCount = 9;

// Calls visit with every table of tables, each once.
template <typename Visit>
void ForEachTable(ScenarioTables& tables, Visit visit) {
    visit(tables.daimyouTable);
    visit(tables.fusenMembers);
    visit(tables.subordinationTies);
    visit(tables.shiroTable);
    visit(tables.shiroConnectTable);
    visit(tables.tradingPartnerTable);
    visit(tables.tradingPortList);
    visit(tables.bushouTable);
    visit(tables.eventTable);
}

// Drops the rows of table from index on.
template <typename Table>
void DropFrom(Table& table, std::size_t index) {
    if constexpr (requires { table.DropFrom(index); }) {
        table.DropFrom(index);
    } else {
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(index), table.end());
    }
}

// Reads strictly, where the first line that cannot be read fails the run, or tolerantly, where
// such a line is taken as if it were empty and its failure kept. The strict reader does no work
// for the tolerant one's sake.
template <bool kTolerant>
class ScenarioReader {
public:
    // The castles', routes', generals' and event rows' texts go into the store of the other
    // tables, which can take over a long line's buffer instead of copying a text that fills it.
    explicit ScenarioReader(const ReadLimits& limits) : limits(limits) {
        tables.shiroTable = ShiroTable(tables.texts);
        tables.shiroConnectTable = ShiroConnectTable(tables.texts);
        tables.eventTable = EventTable(tables.texts);
        tables.bushouTable = BushouTable(tables.texts);
    }

    // Tells recorder of every line it reads; the tolerant reader's only.
    void RecordTo(ReadRecorder* lineRecorder) { recorder = lineRecorder; }

    ScenarioTables Read(ByteSource& source) {
        LineReader reader(source, LineReader::kDefaultChunkSize, limits.maxLineBytes);
        LineDecoder decoder(*tables.texts);
        if constexpr (kTolerant) {
            while (ReadOrKeepFailure(reader, decoder)) {
            }
        } else {
            std::string_view rest;
            while (reader.Start(rest)) TakeLine(rest, reader, decoder);
        }
        return std::move(tables);
    }

    std::vector<LineFailure> TakeFailures() { return std::move(failures); }

private:
    // The line that reader.Start started with rest: decoded, and unless it is ignored, read.
    void TakeLine(std::string_view rest, LineReader& reader, LineDecoder& decoder) {
        const std::string_view line = decoder.Decode(rest, reader, fields);
        // Blank lines and comments change nothing, not even previousLastField. Only the leading
        // spaces of the line matter to the test, which is a few byte compares, not a call.
        static_assert(kCommentMark.size() == 2);
        std::size_t first = 0;
        while (first < line.size() && line[first] == ' ') ++first;
        if (first == line.size() || (line.size() - first >= 2 && line[first] == kCommentMark[0] &&
                                     line[first + 1] == kCommentMark[1])) {
            return;
        }
        ReadLine(reader.LineNumber(), line);
        // The line's last field is looked at with the next line.
        decoder.Keep();
    }

    // Reads the line; when it fails, undoes all it did, keeps its failure and skips what is
    // left of it. A failure of the source, or one that names no line, ends the reading.
    // False at the end of the source.
    bool ReadOrKeepFailure(LineReader& reader, LineDecoder& decoder) {
        // What a failed line can have changed: previousLastField is set at its very end, "}"
        // closes the sections only on a line that no rule reads, and the header keys and openers
        // come last, each failing before it changes anything. That leaves the rows, and the event
        // that the Title rule sets.
        std::array<std::size_t, kTableCount> sizes;
        std::size_t* size = sizes.data();
        ForEachTable(tables, [&](const auto& table) { *size++ = table.size(); });
        eventBefore.reset();
        recording = false;
        try {
            // A line can fail as soon as it starts: its first piece can pass the line limit.
            std::string_view rest;
            if (!reader.Start(rest)) return false;
            TakeLine(rest, reader, decoder);
        } catch (const CheckError& error) {
            if (!error.LineNumber() || reader.SourceFailed()) throw;
            size = sizes.data();
            ForEachTable(tables, [&](auto& table) { DropFrom(table, *size++); });
            if (eventBefore) event = std::move(*eventBefore);
            failures.push_back({*error.LineNumber(), error.what()});
            if (recording) {
                // The line as it stood before its rules: what they would have read.
                record.failed = true;
                record.rows = 0;
                record.opens = kSectionCount;
                record.key = LineKey::kNone;
                record.title = nullptr;
                recorder->Line(record);
            }
            // Bytes that are not CP932, or the line limit, stop a long line before its end.
            reader.SkipRestOfLine();
        }
        return true;
    }

    // A line that is not ignored, decoded, normalised and cut into fields.
    void ReadLine(std::uint64_t number, std::string_view text) {
        RecordLine line{number, fields};
        const bool closes = fields[0] == kCloser;
        if (closes) open.fill(false);
        bool continuation = !open[kTradingPort] && EndsInContinuationMark(previousLastField);
        if constexpr (kTolerant) {
            if (recorder != nullptr) StartRecord(line, text, closes, continuation);
        }
        if (!continuation) ApplyRecordRules(line);
        ApplyHeaderKeys(line);
        previousLastField = fields.back();
        if constexpr (kTolerant) {
            if (recording) recorder->Line(record);
        }
    }

    // The record of the line, as it stands before its rules.
    void StartRecord(const RecordLine& line, std::string_view text, bool closes,
                     bool continuation) {
        record = RecordedLine{};
        record.number = line.number;
        record.text = text;
        record.fields = &fields;
        for (std::size_t section = 0; section < kSectionCount; ++section) {
            if (open[section]) record.open |= RecordedLine::Bit(Section(section));
        }
        record.closes = closes;
        record.continuation = continuation;
        recording = true;
    }

    // The rule of section took rows from the line.
    void Took(Section section) {
        if constexpr (kTolerant) record.rows |= RecordedLine::Bit(section);
    }

    void ApplyRecordRules(const RecordLine& line) {
        if (open[kDaimyou]) {
            AddDaimyouRow(tables, line, limits);
            Took(kDaimyou);
        }
        if (open[kDoumei] && line.fields.size() == RuleOf(kDoumei).exactFields) {
            if (AddRelation(tables, line, limits)) Took(kDoumei);
        }
        if (open[kShiro]) {
            AddShiroRow(tables, line, limits);
            Took(kShiro);
        }
        if (open[kShiroConnect]) {
            AddShiroConnectRow(tables, line, limits);
            Took(kShiroConnect);
        }
        if (open[kBushou]) {
            AddBushouRow(tables, line, limits);
            Took(kBushou);
        }
        if (open[kTradingPartner]) {
            AddTradingPartnerRow(tables, line, limits);
            Took(kTradingPartner);
        }
        if (open[kTradingPort]) {
            AddTradingPortEntries(tables, line, limits);
            Took(kTradingPort);
        }
        if (line.fields[0] == kTitleKey) {
            // The event sections' rules after it may still fail the line.
            if constexpr (kTolerant) eventBefore = event;
            ApplyTitleRule(event, line, previousLastField);
            if constexpr (kTolerant) record.title = &event;
        }
        if (open[kCondition]) {
            AddConditionRow(tables, event, line, limits);
            Took(kCondition);
        }
        if (open[kMessage]) {
            AddMessageRow(tables, event, line, limits);
            Took(kMessage);
        }
        if (open[kHappening]) {
            AddHappeningRow(tables, event, line, limits);
            Took(kHappening);
        }
    }

    void ApplyHeaderKeys(const RecordLine& line) {
        std::string_view key = Trim(line.fields[0]);
        // Field 0 of most lines is an id or a keyword of a row: every opener ends in "{", and
        // the two header keys are told by their length before their bytes are compared.
        if (key.size() < kShortestKey) return;
        if (key.back() == '{') {
            for (std::size_t section = 0; section < kSectionCount; ++section) {
                if (key == kSectionOpeners[section]) {
                    open[section] = true;
                    if constexpr (kTolerant) record.opens = Section(section);
                    return;
                }
            }
        } else if (key == kStartYearKey) {
            using header_field::kValue;
            if (line.fields.size() <= kValue) {
                FailAtLine(line.number, "StartYear の行に値がありません。");
            }
            StrictNumber year = ParseStrictInteger(line.fields[kValue]);
            if (year.status != StrictNumberStatus::kOk) {
                FailAtLine(line.number, StrictNumberFailure(year.status, line.fields[kValue]));
            }
            tables.startYear = year.value;
            if constexpr (kTolerant) record.key = LineKey::kStartYear;
        } else if (key == kBgmKey) {
            CheckRoomFor(static_cast<std::size_t>(tables.bgmCount), limits, line.number,
                         "BGM の行");
            ++tables.bgmCount;
            if (tables.bgmCount == 2) tables.secondBgmLine = line.number;
            if constexpr (kTolerant) record.key = LineKey::kBgm;
        }
    }

    ReadLimits limits;
    ScenarioTables tables;
    std::array<bool, kSectionCount> open{};
    std::string_view previousLastField;  // in the line kept by the decoder
    CurrentEvent event;
    LineFields fields;
    std::optional<CurrentEvent> eventBefore;  // the event before this line's Title rule
    std::vector<LineFailure> failures;
    ReadRecorder* recorder = nullptr;
    RecordedLine record;     // of the line being read, while recording
    bool recording = false;  // the line being read was cut and is recorded
};

}  // namespace

ScenarioTables ReadScenarioFrom(ByteSource& source, const ReadLimits& limits) {
    return ScenarioReader<false>(limits).Read(source);
}

TolerantRead ReadScenarioTolerantly(ByteSource& source, const ReadLimits& limits,
                                    ReadRecorder* recorder) {
    ScenarioReader<true> reader(limits);
    reader.RecordTo(recorder);
    TolerantRead read{reader.Read(source), {}};
    read.failures = reader.TakeFailures();
    return read;
}

ScenarioTables ReadScenario(const std::filesystem::path& path, const ReadLimits& limits) {
    FileSource file(path);
    return ReadScenarioFrom(file, limits);
}

ScenarioTables ReadScenarioBytes(std::string_view bytes, const ReadLimits& limits) {
    MemorySource memory(bytes);
    return ReadScenarioFrom(memory, limits);
}
