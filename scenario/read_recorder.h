// What a reading tells of each line it reads, for an editor whose requests answer from what the
// reader itself took of the text. Only the tolerant reading records; the strict one has no
// recorder and does nothing for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenario/grammar.h"
#include "scenario/line_fields.h"

struct CurrentEvent;

// The header key a line was read for.
enum class LineKey : std::uint8_t { kNone, kStartYear, kBgm };

// One line that is not ignored (no blank line, no comment), as the reader read it.
struct RecordedLine {
    // A set of sections, one bit each by their places in kSectionRules.
    using Sections = std::uint16_t;
    static constexpr Sections Bit(scenario_section::Section section) {
        return static_cast<Sections>(1U << section);
    }

    std::uint64_t number = 0;  // from 1
    // The normalised text (TABs and double quotes deleted, ":" as ",") and its fields, views of
    // it; both valid only during the call.
    std::string_view text;
    const LineFields* fields = nullptr;
    // The sections open for the line's record rules, after its closing test.
    Sections open = 0;
    // The sections whose rules took rows from the line: a Doumei line only where its keyword
    // made a row.
    Sections rows = 0;
    bool closes = false;        // a "}" line: every section closed before the rules
    bool continuation = false;  // read for no record rule and no Title rule
    // The line could not be read and counts as empty: nothing of it was taken. open and the
    // fields say what the rules would have read.
    bool failed = false;
    // The section whose opener the line is, or kSectionCount.
    scenario_section::Section opens = scenario_section::kSectionCount;
    LineKey key = LineKey::kNone;
    // A Title line's event, as it set it; null on any other line.
    const CurrentEvent* title = nullptr;
};

class ReadRecorder {
public:
    virtual ~ReadRecorder() = default;
    // Every line that is not ignored, in file order. A line whose bytes could not be decoded,
    // and was never cut into fields, is not told.
    virtual void Line(const RecordedLine& line) = 0;
};
