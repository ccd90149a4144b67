// The outline, fields and id definitions of a checked document, from what the reader recorded of
// each line.
#include "lsp/document_index.h"

#include <algorithm>
#include <array>
#include <optional>

#include "scenario/record_rules.h"
#include "scenario/text.h"

namespace {

using namespace scenario_section;

// The most bytes of an outline name: a row of thousands of fields is named by its start.
constexpr std::size_t kMaxNameBytes = 120;

bool IsEventSection(std::size_t section) {
    return section == kCondition || section == kMessage || section == kHappening;
}

// Appends text to a name of words, cut where the name would pass kMaxNameBytes, at a
// character's start, and ending in "…" there.
void AppendName(std::string& name, std::string_view text) {
    if (text.empty() || name.size() >= kMaxNameBytes) return;
    if (!name.empty()) name += ' ';
    if (name.size() + text.size() <= kMaxNameBytes) {
        name += text;
        return;
    }
    std::size_t room = kMaxNameBytes - name.size();
    while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) --room;
    name += text.substr(0, room);
    name += "…";
}

std::string LineName(std::uint64_t number) { return std::to_string(number) + "行目"; }

std::uint64_t DefinitionKey(IdTable table, std::uint32_t key) {
    return (std::uint64_t{key} << 2) | static_cast<std::uint64_t>(table);
}

}  // namespace

// Builds the index from the lines the reader tells of, in file order.
class DocumentIndex::Recorder : public ReadRecorder {
public:
    Recorder(DocumentIndex& index, const LineIndex& lines) : index(index), lines(lines) {}

    void Line(const RecordedLine& line) override;

private:
    // The columns of a field of a line: as cut, and the text that the reader compares.
    struct FieldColumns {
        std::uint32_t cutStart, start, end, cutEnd;
        std::size_t cutStartByte, cutEndByte;  // in the editor's line
    };

    std::uint32_t AddNode(std::uint32_t parent, OutlineNode node);
    // Makes the node, and every node it is in, reach line (from 0) of width columns.
    void Extend(std::uint32_t node, std::uint32_t line, std::uint32_t width);
    // The node of section's rows, made at line where there is none yet: a section of the current
    // event, or one of the top level, where a section opened again is the same one.
    std::uint32_t SectionNode(Section section, std::uint32_t line, std::uint32_t width);
    void AddRow(Section section, const RecordedLine& record, std::uint32_t line,
                std::uint32_t width);
    // The fields of the line that define or name ids, as the rules of sections read them.
    void AddFields(RecordedLine::Sections sections, bool read, std::uint32_t line);
    void Cut(const RecordedLine& record, std::uint32_t line);
    // Field at of the line cut last as the editor shows it, read as reading reads it: the
    // reader's own text has "?" for a character that Shift_JIS lacks.
    std::string Shown(std::size_t at, FieldReading reading);

    DocumentIndex& index;
    const LineIndex& lines;
    std::array<std::optional<std::uint32_t>, kSectionCount> topSections;
    std::optional<std::uint32_t> event;  // the node of the current event
    std::array<std::optional<std::uint32_t>, kSectionCount> eventSections;
    std::vector<std::uint32_t> openNodes;       // of the open sections
    std::vector<std::uint32_t> chainRows;       // the rows that continuation lines go on
    std::optional<std::uint32_t> previousLine;  // the last line read, from 0
    std::vector<std::string_view> cut;          // the fields of the line
    std::vector<FieldColumns> columns;          // of the fields of the line, once cut
    std::string_view editorLine;                // of the line cut last
    std::string scratch;
};

std::uint32_t DocumentIndex::Recorder::AddNode(std::uint32_t parent, OutlineNode node) {
    const auto number = static_cast<std::uint32_t>(index.nodes.size());
    node.parent = parent;
    index.nodes.push_back(std::move(node));
    if (parent == OutlineNode::kNoParent) {
        index.roots.push_back(number);
    } else {
        index.nodes[parent].children.push_back(number);
    }
    return number;
}

void DocumentIndex::Recorder::Extend(std::uint32_t node, std::uint32_t line, std::uint32_t width) {
    while (node != OutlineNode::kNoParent) {
        LineRange& range = index.nodes[node].range;
        if (range.end < line || (range.end == line && range.endColumn < width)) {
            range.end = line;
            range.endColumn = width;
        }
        node = index.nodes[node].parent;
    }
}

std::uint32_t DocumentIndex::Recorder::SectionNode(Section section, std::uint32_t line,
                                                   std::uint32_t width) {
    std::optional<std::uint32_t>& node =
        IsEventSection(section) && event ? eventSections[section] : topSections[section];
    if (!node) {
        node = AddNode(IsEventSection(section) && event ? *event : OutlineNode::kNoParent,
                       OutlineNode{std::string(RuleOf(section).keyword),
                                   OutlineKind::kSection,
                                   {line, line, width},
                                   OutlineNode::kNoParent,
                                   {}});
    }
    return *node;
}

void DocumentIndex::Recorder::AddRow(Section section, const RecordedLine& record,
                                     std::uint32_t line, std::uint32_t width) {
    std::string name;
    for (const FieldRule& field : RuleOf(section).fields) {
        if (!field.namesRow) continue;
        for (std::size_t at = field.index; at < cut.size() && name.size() < kMaxNameBytes; ++at) {
            AppendName(name, Trim(Shown(at, field.reading)));
            if (!field.andAfter) break;
        }
    }
    if (name.empty()) name = LineName(record.number);
    const std::uint32_t parent = SectionNode(section, line, width);
    chainRows.push_back(AddNode(
        parent, OutlineNode{std::move(name), OutlineKind::kRow, {line, line, width}, 0, {}}));
    Extend(parent, line, width);
}

void DocumentIndex::Recorder::Cut(const RecordedLine& record, std::uint32_t line) {
    cut.clear();
    record.fields->ForEachFrom(0, [&](std::string_view field) { cut.push_back(field); });
    columns.clear();
    editorLine = lines.Line(line);
    NormalisedColumns at(editorLine, record.text);
    for (std::string_view field : cut) {
        const auto offset = static_cast<std::size_t>(field.data() - record.text.data());
        const std::string_view trimmed = Trim(field);
        const auto trimmedOffset = static_cast<std::size_t>(trimmed.data() - record.text.data());
        FieldColumns found{};
        found.cutStart = at.Column(offset, false);
        found.cutStartByte = at.EditorOffset();
        found.start = at.Column(trimmedOffset, true);
        found.end = at.Column(trimmedOffset + trimmed.size(), false);
        found.cutEnd = at.Column(offset + field.size(), true);
        found.cutEndByte = at.EditorOffset();
        columns.push_back(found);
    }
}

std::string DocumentIndex::Recorder::Shown(std::size_t at, FieldReading reading) {
    const FieldColumns& field = columns[at];
    std::string shown;
    for (char c : editorLine.substr(field.cutStartByte, field.cutEndByte - field.cutStartByte)) {
        if (!IsDeletedCharacter(c)) shown += c;
    }
    return std::string(FieldText(reading, shown, scratch));
}

void DocumentIndex::Recorder::AddFields(RecordedLine::Sections sections, bool read,
                                        std::uint32_t line) {
    const std::size_t first = index.fields.size();
    for (std::size_t section = 0; section < kSectionCount; ++section) {
        if ((sections & RecordedLine::Bit(Section(section))) == 0) continue;
        const SectionRule& rule = RuleOf(Section(section));
        for (const FieldRule& field : rule.fields) {
            if (field.role == FieldRole::kNone || (!read && field.role != FieldRole::kNames)) {
                continue;
            }
            for (std::size_t at = field.index; at < cut.size(); ++at) {
                IndexedField indexed;
                indexed.line = line;
                indexed.cutStart = columns[at].cutStart;
                indexed.start = columns[at].start;
                indexed.end = columns[at].end;
                indexed.cutEnd = columns[at].cutEnd;
                indexed.key = index.KeyOf(FieldText(field.reading, cut[at], scratch));
                // The editor's text differs from the reader's where it has characters that
                // the reader does not read as they are: deleted ones, or ones Shift_JIS lacks.
                const FieldColumns& where = columns[at];
                indexed.shown = where.cutEndByte - where.cutStartByte == cut[at].size()
                                    ? indexed.key
                                    : index.KeyOf(Shown(at, field.reading));
                indexed.table = field.table;
                indexed.role = field.role;
                indexed.read = read;
                index.fields.push_back(indexed);
                if (field.role == FieldRole::kDefines) {
                    // The name is the field that the rule reads as it was cut.
                    std::string name;
                    for (const FieldRule& other : rule.fields) {
                        if (other.reading == FieldReading::kAsCut && other.index < cut.size()) {
                            name = Trim(Shown(other.index, FieldReading::kAsCut));
                        }
                    }
                    std::vector<std::uint32_t>& same =
                        index.byKey[DefinitionKey(field.table, indexed.key)];
                    index.definitions.push_back(
                        IdDefinition{field.table, indexed.key, indexed.shown, std::move(name), line,
                                     index.fields.size() - 1, !same.empty()});
                    same.push_back(static_cast<std::uint32_t>(index.definitions.size() - 1));
                }
                if (!field.andAfter) break;
            }
        }
    }
    // A field of several rows is kept once for each, side by side.
    std::stable_sort(
        index.fields.begin() + static_cast<std::ptrdiff_t>(first), index.fields.end(),
        [](const IndexedField& a, const IndexedField& b) { return a.cutStart < b.cutStart; });
}

void DocumentIndex::Recorder::Line(const RecordedLine& record) {
    const auto line = static_cast<std::uint32_t>(record.number - 1);
    const std::uint32_t width = Utf16Length(lines.Line(line));
    // Every line read while a section is open is in it, the "}" that closes it too.
    for (std::uint32_t node : openNodes) Extend(node, line, width);
    if (record.closes) openNodes.clear();

    const bool rules = !record.continuation && !record.closes;
    if (record.failed) {
        if (!rules) return;
        // What the rules would have read of the line, for completion only.
        RecordedLine::Sections sections = record.open;
        if (record.fields->size() != RuleOf(kDoumei).exactFields) {
            sections &= static_cast<RecordedLine::Sections>(~RecordedLine::Bit(kDoumei));
        }
        Cut(record, line);
        AddFields(sections, false, line);
        return;
    }
    if (record.continuation) {
        for (std::uint32_t row : chainRows) Extend(row, line, width);
    } else {
        chainRows.clear();
    }
    if (record.title != nullptr) {
        std::string name;
        AppendName(name, record.title->name);
        AppendName(name, record.title->title);
        if (name.empty()) name = LineName(record.number);
        const std::uint32_t start = previousLine.value_or(line);
        event =
            AddNode(OutlineNode::kNoParent,
                    OutlineNode{std::move(name), OutlineKind::kEvent, {start, line, width}, 0, {}});
        eventSections.fill(std::nullopt);
    }
    if (record.rows != 0) {
        Cut(record, line);
        for (std::size_t section = 0; section < kSectionCount; ++section) {
            if ((record.rows & RecordedLine::Bit(Section(section))) != 0) {
                AddRow(Section(section), record, line, width);
            }
        }
        AddFields(record.rows, true, line);
    }
    if (record.opens != kSectionCount) {
        const std::uint32_t node = SectionNode(record.opens, line, width);
        Extend(node, line, width);
        if (std::find(openNodes.begin(), openNodes.end(), node) == openNodes.end()) {
            openNodes.push_back(node);
        }
    }
    if (record.key != LineKey::kNone) {
        std::string name(record.key == LineKey::kStartYear ? kStartYearKey : kBgmKey);
        if (record.fields->size() > header_field::kValue) {
            AppendName(name, Trim((*record.fields)[header_field::kValue]));
        }
        AddNode(OutlineNode::kNoParent,
                OutlineNode{std::move(name), OutlineKind::kKey, {line, line, width}, 0, {}});
    }
    previousLine = line;
}

DocumentIndex::DocumentIndex() = default;
DocumentIndex::~DocumentIndex() = default;

ReadRecorder& DocumentIndex::Record(const LineIndex& lines) {
    recorder = std::make_unique<Recorder>(*this, lines);
    return *recorder;
}

void DocumentIndex::Finish() { recorder.reset(); }

std::uint32_t DocumentIndex::KeyOf(std::string_view id) {
    const auto [entry, added] =
        keyNumbers.try_emplace(std::string(id), static_cast<std::uint32_t>(keys.size()));
    if (added) keys.push_back(&entry->first);
    return entry->second;
}

std::span<const IndexedField> DocumentIndex::FieldsAt(std::uint32_t line, std::uint32_t character,
                                                      bool cut) const {
    const auto stop = [&](const IndexedField& field) { return cut ? field.cutEnd : field.end; };
    const auto begin = std::lower_bound(
        fields.begin(), fields.end(), std::pair{line, character},
        [&](const IndexedField& field, std::pair<std::uint32_t, std::uint32_t> place) {
            return field.line < place.first ||
                   (field.line == place.first && stop(field) < place.second);
        });
    auto end = begin;
    while (end != fields.end() && end->line == line &&
           (cut ? end->cutStart : end->start) <= character && character <= stop(*end)) {
        ++end;
    }
    return {begin, end};
}

std::span<const std::uint32_t> DocumentIndex::Definitions(IdTable table, std::uint32_t key) const {
    const auto found = byKey.find(DefinitionKey(table, key));
    if (found == byKey.end()) return {};
    return found->second;
}
