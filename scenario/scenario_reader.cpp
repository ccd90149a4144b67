// Reads scenario text into the tables: each line is normalised, cut into fields and handed to
// the record rules of the open sections, then to the header keys and section openers.
#include "scenario/scenario_reader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "scenario/byte_scan.h"
#include "scenario/check_error.h"
#include "scenario/cp932.h"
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

// Deletes TABs and double quotes and turns ":" into ",", in place. Eight bytes at a time: a word
// without any of the three is kept whole.
void Normalise(std::string& text) {
    using namespace byte_scan;
    std::size_t kept = 0;
    // Most lines are indented with TABs, which would send the first word down the byte loop.
    std::size_t i = 0;
    while (i < text.size() && text[i] == '\t') ++i;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = Load(text.data() + i);
        if ((Equal(word, '\t') | Equal(word, '"') | Equal(word, ':')) == 0) {
            // After a deleted byte the word moves down: one load and one store, not a call.
            if (kept != i) {
                char raw[8];
                std::memcpy(raw, text.data() + i, 8);
                std::memcpy(text.data() + kept, raw, 8);
            }
            kept += 8;
            continue;
        }
        for (std::size_t end = i + 8; i < end; ++i) {
            const char c = text[i];
            if (c == '\t' || c == '"') continue;
            text[kept++] = c == ':' ? ',' : c;
        }
        i -= 8;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '"') continue;
        text[kept++] = c == ':' ? ',' : c;
    }
    text.resize(kept);
}

// For a line of ASCII bytes only, which needs no decoding: writes the normalised line to out
// and returns its length; returns nullopt, writing part of it, when the line holds a byte of
// 0x80 or above. Eight bytes at a time, a word without TAB, double quote, ":" or high bit is
// copied whole.
std::optional<std::size_t> NormaliseAscii(std::string_view bytes, char* out) {
    using namespace byte_scan;
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] == '\t') ++i;
    for (; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t word = Load(bytes.data() + i);
        if (((word & kHighBits) | Equal(word, '\t') | Equal(word, '"') | Equal(word, ':')) != 0) {
            // Copy this word byte by byte below, and go on word by word after it.
            const std::size_t wordEnd = i + 8;
            for (; i < wordEnd; ++i) {
                const char c = bytes[i];
                if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
                if (c == '\t' || c == '"') continue;
                out[kept++] = c == ':' ? ',' : c;
            }
            i -= 8;
            continue;
        }
        std::memcpy(out + kept, bytes.data() + i, 8);
        kept += 8;
    }
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        if (c == '\t' || c == '"') continue;
        out[kept++] = c == ':' ? ',' : c;
    }
    return kept;
}

std::string StrictNumberFailure(StrictNumberStatus status, std::string_view field) {
    if (status == StrictNumberStatus::kNotANumber) {
        return "StartYear の値「" + Excerpt(field) + "」は整数ではありません。";
    }
    return "StartYear の値「" + Excerpt(field) + "」" + std::string(kBeyond32Bits);
}

// Decodes and normalises lines into one of two buffers. The line that Keep was called after
// stays valid until the line after the next one is decoded, so the reader can look back at the
// line before without a copy of it (a copy of a line of 50 MB is 50 MB more at the peak).
class LineDecoder {
public:
    // The line decoded and normalised; valid until the next call, or the one after that when
    // Keep is called in between.
    std::string_view Decode(std::string_view bytes, std::uint64_t number) {
        std::string& text = buffers[current];
        // A buffer that a long line left behind is let go once the lines are short again.
        if (text.capacity() > kLongLine && text.capacity() / 4 > bytes.size()) {
            std::string().swap(text);
        }
        // A line of ASCII only is the same text in UTF-8: normalising the bytes is all there is
        // to do. The buffer is only made larger here, so it is filled once.
        if (text.size() < bytes.size()) text.resize(bytes.size());
        if (std::optional<std::size_t> length = NormaliseAscii(bytes, text.data())) {
            return std::string_view(text.data(), *length);
        }
        // TAB, '"' and ':' are never part of a double-byte character, but a lead byte before
        // one of them is no character: decode first, then normalise.
        if (std::optional<std::size_t> bad = decoder.Decode(bytes, text)) {
            FailAtLine(number, "Shift_JIS（CP932）として読めないバイト列があります（" +
                                   std::to_string(*bad + 1) + "バイト目：" +
                                   DescribeBytes(bytes, *bad) + "）。");
        }
        Normalise(text);
        return text;
    }

    // Keeps the line decoded last through the next call of Decode.
    void Keep() { current = 1 - current; }

private:
    static constexpr std::size_t kLongLine = std::size_t{1} << 20;

    Cp932Decoder decoder;
    std::string buffers[2];
    int current = 0;
};

class ScenarioReader {
public:
    explicit ScenarioReader(const ReadLimits& limits) : limits(limits) {}

    ScenarioTables Read(ByteSource& source) {
        LineReader reader(source);
        LineDecoder decoder;
        std::string_view bytes;
        while (reader.Next(bytes)) {
            const std::string_view line = decoder.Decode(bytes, reader.LineNumber());
            reader.Release();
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
