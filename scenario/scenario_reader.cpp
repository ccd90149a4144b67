// Reads scenario text into the tables: each line is normalised, cut into fields and handed to
// the record rules of the open sections, then to the header keys and section openers.
#include "scenario/scenario_reader.h"

#include <array>
#include <cstdint>
#include <string>

#include "scenario/check_error.h"
#include "scenario/line_decoder.h"
#include "scenario/line_fields.h"
#include "scenario/line_reader.h"
#include "scenario/numbers.h"
#include "scenario/record_rules.h"
#include "scenario/text.h"

namespace {

enum Section {
    kDaimyou,
    kDoumei,
    kShiro,
    kShiroConnect,
    kBushou,
    kTradingPartner,
    kTradingPort,
    kCondition,
    kMessage,
    kHappening,
    kSectionCount
};

// The line whose trimmed field 0 equals an opener opens that section.
constexpr std::array<std::pair<std::string_view, Section>, kSectionCount> kOpeners = {{
    {"Daimyou {", kDaimyou},
    {"Doumei {", kDoumei},
    {"Shiro {", kShiro},
    {"Bushou {", kBushou},
    {"TradingPartner {", kTradingPartner},
    {"TradingPort {", kTradingPort},
    {"ShiroConnect {", kShiroConnect},
    {"Condition {", kCondition},
    {"Message {", kMessage},
    {"Happening {", kHappening},
}};

std::string StrictNumberFailure(StrictNumberStatus status, std::string_view field) {
    if (status == StrictNumberStatus::kNotANumber) {
        return "StartYear の値「" + Excerpt(field) + "」は整数ではありません。";
    }
    return "StartYear の値「" + Excerpt(field) + "」" + std::string(kBeyond32Bits);
}

class ScenarioReader {
public:
    // The castles', routes' and event rows' texts go into the store of the other tables, which can take
    // over a long line's buffer instead of copying a text that fills it.
    explicit ScenarioReader(const ReadLimits& limits) : limits(limits) {
        tables.shiroTable = ShiroTable(tables.texts);
        tables.shiroConnectTable = ShiroConnectTable(tables.texts);
        tables.eventTable = EventTable(tables.texts);
    }

    ScenarioTables Read(ByteSource& source) {
        LineReader reader(source, LineReader::kDefaultChunkSize, limits.maxLineBytes);
        LineDecoder decoder(*tables.texts);
        std::string_view piece;
        while (reader.Next(piece)) {
            const std::string_view line = decoder.Decode(piece, reader);
            const std::string_view trimmed = Trim(line);
            // Blank lines and comments change nothing, not even previousLastField. The comment
            // test is two byte compares, not a call.
            if (trimmed.empty() ||
                (trimmed.size() >= 2 && trimmed[0] == '/' && trimmed[1] == '/')) {
                continue;
            }
            fields.Assign(line);
            ReadLine(reader.LineNumber());
            // The line's last field is looked at with the next line.
            decoder.Keep();
        }
        return std::move(tables);
    }

private:
    // A line that is not ignored, decoded, normalised and cut into fields.
    void ReadLine(std::uint64_t number) {
        RecordLine record{number, fields};
        if (fields[0] == "}") open.fill(false);
        bool continuation = !open[kTradingPort] && EndsWith(Trim(previousLastField), "&+");
        if (!continuation) ApplyRecordRules(record);
        ApplyHeaderKeys(record);
        previousLastField = fields.back();
    }

    void ApplyRecordRules(const RecordLine& line) {
        if (open[kDaimyou]) AddDaimyouRow(tables, line, limits);
        if (open[kDoumei] && line.fields.size() == 3) AddRelation(tables, line, limits);
        if (open[kShiro]) AddShiroRow(tables, line, limits);
        if (open[kShiroConnect]) AddShiroConnectRow(tables, line, limits);
        if (open[kBushou]) AddBushouRow(tables, line, limits);
        if (open[kTradingPartner]) AddTradingPartnerRow(tables, line, limits);
        if (open[kTradingPort]) AddTradingPortEntries(tables, line, limits);
        if (line.fields[0] == "Title") ApplyTitleRule(event, line, previousLastField);
        if (open[kCondition]) AddConditionRow(tables, event, line, limits);
        if (open[kMessage]) AddMessageRow(tables, event, line, limits);
        if (open[kHappening]) AddHappeningRow(tables, event, line, limits);
    }

    void ApplyHeaderKeys(const RecordLine& line) {
        std::string_view key = Trim(line.fields[0]);
        if (key == "StartYear") {
            if (line.fields.size() < 2) FailAtLine(line.number, "StartYear の行に値がありません。");
            StrictNumber year = ParseStrictInteger(line.fields[1]);
            if (year.status != StrictNumberStatus::kOk) {
                FailAtLine(line.number, StrictNumberFailure(year.status, line.fields[1]));
            }
            tables.startYear = year.value;
        } else if (key == "BGM") {
            CheckRoomFor(static_cast<std::size_t>(tables.bgmCount), limits, line.number,
                         "BGM の行");
            ++tables.bgmCount;
            if (tables.bgmCount == 2) tables.secondBgmLine = line.number;
        } else {
            for (const auto& [opener, section] : kOpeners) {
                if (key == opener) {
                    open[section] = true;
                    break;
                }
            }
        }
    }

    ReadLimits limits;
    ScenarioTables tables;
    std::array<bool, kSectionCount> open{};
    std::string_view previousLastField;  // in the line kept by the decoder
    CurrentEvent event;
    LineFields fields;
};

}  // namespace

ScenarioTables ReadScenarioFrom(ByteSource& source, const ReadLimits& limits) {
    return ScenarioReader(limits).Read(source);
}

ScenarioTables ReadScenario(const std::filesystem::path& path, const ReadLimits& limits) {
    FileSource file(path);
    return ReadScenarioFrom(file, limits);
}

ScenarioTables ReadScenarioBytes(std::string_view bytes, const ReadLimits& limits) {
    MemorySource memory(bytes);
    return ReadScenarioFrom(memory, limits);
}
