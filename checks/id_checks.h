// The checks of ids that the report does not make, for the editor and the located formats only:
// an id that a field names and no row of its table defines, and an id that a row defines when an
// earlier row of its table defines it already. Their codes, headings and titles are written here
// once; what they find is made from the id fields of the rows as the reader took them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/grammar.h"
#include "scenario/read_recorder.h"

enum class IdCheckId : std::uint8_t { kUndefinedId, kDuplicateId };

struct IdCheckRow {
    IdCheckId id;
    std::string_view code;     // the diagnostic's code, and the mark of an editor line
    std::string_view heading;  // the heading of its findings, in the report's style
    std::string_view title;    // the short title of its editor lines and diagnostics
};

// The checks of ids, in the order their findings are shown.
inline constexpr std::array<IdCheckRow, 2> kIdChecks = {{
    {IdCheckId::kUndefinedId, "undefined-id", "■どの行も定義していない ID は次のとおりです。",
     "どの行も定義していない ID"},
    {IdCheckId::kDuplicateId, "duplicate-id", "■前の行と同じ ID を定義している行は次のとおりです。",
     "前の行と同じ ID を定義している行"},
}};

constexpr const IdCheckRow& IdCheckOf(IdCheckId id) {
    return kIdChecks[static_cast<std::size_t>(id)];
}
static_assert(kIdChecks[0].id == IdCheckId::kUndefinedId &&
              kIdChecks[1].id == IdCheckId::kDuplicateId);

// A field of a row that the reading took, which defines or names an id of a table; a field of
// two rows (a line of two open sections) is there once for each.
struct IdField {
    std::uint64_t line = 0;  // from 1
    IdTable table = IdTable::kDaimyou;
    FieldRole role = FieldRole::kNames;  // kDefines or kNames
    std::string_view key;                // the id as the checks compare it
    std::string_view shown;              // the id as the author sees it
    std::string_view name;   // of a row that defines the id: its name, trimmed
    // False in a line that could not be read: an id that it would define is one that no finding
    // calls undefined, and it repeats no other.
    bool read = true;
};

// A finding of a check of ids, by the places of its fields among those it was found in.
struct IdFinding {
    IdCheckId check = IdCheckId::kUndefinedId;
    std::size_t field = 0;  // the name that no row defines, or the definition that repeats one
    std::size_t first = 0;  // of a repeated definition: the first row's definition; else field
};

// The findings of the fields given, which are in line order: by check in the order of
// kIdChecks, and within a check in the order of the fields. An empty id is none: a field left
// empty names no row. Of the fields of lines that could not be read, only the definitions
// count, as ids that may be defined: what such a line held finds nothing.
std::vector<IdFinding> FindIdFindings(std::span<const IdField> fields);

// The finding's text, as the report writes a row, an id, a TAB and what it is: "S55\t城ID" (the
// caption of the table's id field) for an id that no row defines, "S05\t霜ヶ原城" (the row's
// name) for a definition that repeats one.
std::string IdFindingText(const IdFinding& finding, std::span<const IdField> fields);

// "[undefined-id] どの行も定義していない ID: S55 城ID": what the editor line and the diagnostic of
// a finding say, the text's TAB written as a space; a repeated definition adds the line of the
// first, "（12行目と同じ）".
std::string IdFindingMessage(IdCheckId check, std::string_view text, std::uint64_t firstLine);

// A finding of a check of ids with its line and text, for the located formats.
struct LocatedIdFinding {
    IdCheckId check = IdCheckId::kUndefinedId;
    std::uint64_t line = 0;  // of the field it is at, from 1
    std::string text;
    std::uint64_t firstLine = 0;  // of a repeated definition: the first row's line; else 0
    bool operator==(const LocatedIdFinding&) const = default;
};

// Collects the id fields of every row that a reading takes, and finds the ids' findings in them.
class IdFieldRecorder : public ReadRecorder {
public:
    void Line(const RecordedLine& line) override;
    // The findings of all lines told so far, in the order of FindIdFindings.
    std::vector<LocatedIdFinding> Findings() const;

private:
    // A field's texts, by their places in texts.
    struct Kept {
        std::uint64_t line;
        IdTable table;
        FieldRole role;
        std::size_t keyStart;
        std::size_t keySize;
        std::size_t nameStart;
        std::size_t nameSize;
    };
    void Keep(std::uint64_t line, const FieldRule& rule, std::string_view key,
              std::string_view name);

    std::vector<Kept> kept;
    std::string texts;
    std::string scratch;
};
