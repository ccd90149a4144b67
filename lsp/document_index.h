// What the check of a document leaves for the editor's requests: its sections and rows, every
// field with its columns in UTF-16 code units, and the rows that define the ids of daimyo,
// castles and generals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/scenario_tables.h"

// The tables whose rows define ids that other rows name.
enum class IdTable : std::uint8_t { kDaimyou, kShiro, kBushou };

// A field of a line that is not ignored, where a request can answer: one that names a row of
// another table, or whose text is an id that a row defines.
struct IndexedField {
    std::uint32_t line = 0;   // from 0
    std::uint32_t start = 0;  // the trimmed text, in UTF-16 code units
    std::uint32_t end = 0;
    std::uint32_t cutStart = 0;  // the field as cut, its spaces included
    std::uint32_t cutEnd = 0;
    std::string_view id;           // trimmed, without TABs, double quotes and a final "&+"
    std::optional<IdTable> names;  // the table whose ids the field names, as the checks read it
    bool defines = false;          // the id field of a row that defines it
};

struct IdDefinition {
    IdTable table;
    std::string id;
    std::string name;    // trimmed
    std::uint32_t line;  // from 0
    std::size_t field;   // the id field, in Fields()
    bool repeated;       // an earlier row of its table defines the id too
};

// A range of whole lines, from 0; end is the last line and endColumn its length.
struct LineRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t endColumn = 0;
};

struct OutlineRow {
    std::string name;
    LineRange range;
};

struct OutlineSection {
    std::string name;  // the keyword of its opener
    LineRange range;   // from the opener to the "}" that closes it
    std::vector<OutlineRow> rows;
};

class DocumentIndex {
public:
    DocumentIndex() = default;
    // The fields' ids are views of the index's own copy of the text.
    DocumentIndex(const DocumentIndex&) = delete;
    DocumentIndex& operator=(const DocumentIndex&) = delete;

    // Indexes the text, read as the scenario reader reads it, with the tables read from it (none
    // where the text could not be read).
    void Build(std::string_view text, const ScenarioTables* tables);

    const std::vector<OutlineSection>& Outline() const { return sections; }
    const std::vector<IndexedField>& Fields() const { return fields; }
    // The kept field at a position, its trimmed text's end included; with cut, the field as cut.
    const IndexedField* FieldAt(std::uint32_t line, std::uint32_t character, bool cut) const;
    // The rows that define id, in file order.
    std::vector<const IdDefinition*> Definitions(std::string_view id) const;
    const std::vector<IdDefinition>& AllDefinitions() const { return definitions; }

private:
    // A row of table on line (from 0) whose id is at field in fields.
    void AddDefinition(IdTable table, std::string_view id, std::string_view name,
                       std::uint32_t line, std::size_t field);

    std::string text;
    std::deque<std::string> normalised;  // the ids that lost TABs or double quotes
    std::vector<IndexedField> fields;
    std::vector<std::size_t> lineFields;  // the first field of each line, and one past the last
    std::vector<OutlineSection> sections;
    std::vector<IdDefinition> definitions;
    std::map<std::string, std::vector<std::size_t>, std::less<>> byId;
};

// The protocol's name of each table in Japanese: 大名, 城, 武将.
std::string_view IdTableName(IdTable table);
