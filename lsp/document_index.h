// What the check of a document leaves for the editor's requests, made from what the reader
// recorded of each line as it read it: the outline, and the fields that define or name the ids of
// daimyo, castles and generals, compared as the checks compare them, with their columns in UTF-16
// code units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/text_positions.h"
#include "scenario/grammar.h"
#include "scenario/read_recorder.h"

// Thrown through the reading by a recorder told to stop; no std::exception, so that no failure
// path of the reading takes it.
struct IndexStopped {};

// A text that the index keeps, by its place among the others (DocumentIndex::Text).
struct KeptText {
    std::uint32_t start = 0;
    std::uint32_t size = 0;
};

// A field of a row that defines or names an id of a table; a field of two rows (a line of two
// open sections) is there once for each.
struct IndexedField {
    std::uint32_t line = 0;   // from 0
    std::uint32_t start = 0;  // the text the reader compares, in UTF-16 code units
    std::uint32_t end = 0;
    std::uint32_t cutStart = 0;  // the field as cut, its spaces included
    std::uint32_t cutEnd = 0;
    KeptText key;    // the id as the checks compare it
    KeptText shown;  // the id as the editor shows it
    IdTable table = IdTable::kDaimyou;
    FieldRole role = FieldRole::kNames;  // kDefines or kNames
    // False on a line that could not be read, which no check compares: only completion answers
    // there, and the checks of ids take an id that it would define as one that may be defined.
    bool read = true;
};

struct IdDefinition {
    IdTable table;
    KeptText key;
    KeptText shown;      // the id as the editor shows it
    KeptText name;       // trimmed, as the editor shows it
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

enum class OutlineKind : std::uint8_t { kSection, kEvent, kKey, kRow };

// A node of the outline: a section (a section opened again is the same one), an event with its
// Condition, Message and Happening sections, a StartYear or BGM line, or a row of a section.
struct OutlineNode {
    static constexpr std::uint32_t kNoParent = UINT32_MAX;

    std::size_t nameStart = 0;  // in DocumentIndex::Name
    std::uint32_t nameSize = 0;
    OutlineKind kind = OutlineKind::kRow;
    LineRange range;
    std::uint32_t parent = kNoParent;
    std::vector<std::uint32_t> children;  // in OutlineNodes(), in file order
};

class DocumentIndex {
public:
    DocumentIndex();
    ~DocumentIndex();
    DocumentIndex(const DocumentIndex&) = delete;
    DocumentIndex& operator=(const DocumentIndex&) = delete;

    // Starts the index of the editor's text whose lines are lines: the recorder to pass to the
    // tolerant reading of its bytes. lines must outlive the recorder's use, which ends with
    // Finish. Without outline it keeps the fields alone, which every request but the outline's
    // answers from. Where stop says so, now and then, the recorder throws IndexStopped, which ends
    // the reading.
    ReadRecorder& Record(const LineIndex& lines, bool outline = true,
                         std::function<bool()> stop = {});
    // Whether the index holds the outline.
    bool Outlined() const { return outlined; }
    void Finish();

    // The top-level nodes in file order, and all nodes.
    const std::vector<std::uint32_t>& OutlineRoots() const { return roots; }
    const std::vector<OutlineNode>& OutlineNodes() const { return nodes; }
    std::string_view Name(const OutlineNode& node) const {
        return std::string_view(names).substr(node.nameStart, node.nameSize);
    }
    // In line order, and by column on a line.
    const std::vector<IndexedField>& Fields() const { return fields; }
    // The fields at a position, their trimmed texts' ends included; with cut, the fields as cut.
    // The fields of one field of the line, where it is a field of several rows; empty where none.
    std::span<const IndexedField> FieldsAt(std::uint32_t line, std::uint32_t character,
                                           bool cut) const;
    // The rows of table that define key, in file order (as indexes into AllDefinitions()).
    std::span<const std::uint32_t> Definitions(IdTable table, std::string_view key) const;
    const std::vector<IdDefinition>& AllDefinitions() const { return definitions; }
    std::string_view Text(KeptText kept) const {
        return std::string_view(texts).substr(kept.start, kept.size);
    }

private:
    class Recorder;
    friend class Recorder;

    KeptText Keep(std::string_view text);

    std::unique_ptr<Recorder> recorder;
    bool outlined = true;
    std::vector<OutlineNode> nodes;
    std::vector<std::uint32_t> roots;
    std::string names;  // of the nodes, one after another
    std::vector<IndexedField> fields;
    std::vector<IdDefinition> definitions;
    std::string texts;  // of the fields and definitions, one after another
    // The definitions by table and key, each key's in file order.
    std::vector<std::uint32_t> byKey;
};
