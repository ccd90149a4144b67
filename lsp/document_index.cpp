// The outline, fields and id definitions of a checked document, from what the reader recorded of
// each line.
#include "lsp/document_index.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The fields of a section's rows that the index looks at, in line order; with allFrom, every
// field from there on as well.
struct LookedAt {
    std::vector<std::uint32_t> fields;
    std::optional<std::uint32_t> allFrom;
};

// The fields of each section's rows that the index looks at: those that define or name ids and
// the names of rows that define one; with outline, the fields of the rows' names too.
const std::array<LookedAt, kSectionCount>& LookedAtFields(bool outline) {
    static const std::array<std::array<LookedAt, kSectionCount>, 2> tables = [] {
        std::array<std::array<LookedAt, kSectionCount>, 2> made;
        for (std::size_t names = 0; names < 2; ++names) {
            for (std::size_t section = 0; section < kSectionCount; ++section) {
                const auto fields = kSectionRules[section].fields;
                // A row that defines an id is shown by its name, the field read as cut.
                const bool defines = std::any_of(fields.begin(), fields.end(), [](auto& field) {
                    return field.role == FieldRole::kDefines;
                });
                for (const FieldRule& field : fields) {
                    const bool name = defines && field.reading == FieldReading::kAsCut;
                    if (field.role == FieldRole::kNone && !name &&
                        !(names != 0 && field.namesRow)) {
                        continue;
                    }
                    if (field.andAfter) {
                        made[names][section].allFrom = field.index;
                    } else {
                        made[names][section].fields.push_back(field.index);
                    }
                }
            }
        }
        return made;
    }();
    return tables[outline ? 1 : 0];
}

// The sections whose rows hold fields that define or name ids.
const RecordedLine::Sections kSectionsWithIds = [] {
    RecordedLine::Sections sections = 0;
    for (const SectionRule& rule : kSectionRules) {
        for (const FieldRule& field : rule.fields) {
            if (field.role != FieldRole::kNone) sections |= RecordedLine::Bit(rule.section);
        }
    }
    return sections;
}();

}  // namespace

// Builds the index from the lines the reader tells of, in file order.
class DocumentIndex::Recorder : public ReadRecorder {
public:
    Recorder(DocumentIndex& index, const LineIndex& lines, std::function<bool()> stop)
        : index(index), lines(lines), stop(std::move(stop)) {}

    void Line(const RecordedLine& line) override;

private:
    // The columns of a field of a line: as cut, and the text that the reader compares.
    struct FieldColumns {
        std::uint32_t cutStart, start, end, cutEnd;
        std::size_t startByte, endByte;  // of the text the reader compares, in the editor's line
    };

    std::uint32_t AddNode(std::uint32_t parent, std::string_view name, OutlineKind kind,
                          LineRange range);
    // Makes the node, and every node it is in, reach line (from 0) of width columns.
    void Extend(std::uint32_t node, std::uint32_t line, std::uint32_t width);
    // The node of section's rows, made at line where there is none yet: a section of the current
    // event, or one of the top level, where a section opened again is the same one.
    std::uint32_t SectionNode(Section section, std::uint32_t line, std::uint32_t width);
    void AddRow(Section section, const RecordedLine& record, std::uint32_t line,
                std::uint32_t width);
    // The fields of the line that define or name ids, as the rules of sections read them.
    void AddFields(RecordedLine::Sections sections, bool read, std::uint32_t line);
    // The fields of the line that the rules of sections read for the index or the outline,
    // with their columns; the others are not looked at.
    void Cut(const RecordedLine& record, std::uint32_t line, RecordedLine::Sections sections);
    // Field at of the line cut last as the editor shows it, read as reading reads it (the
    // reader's own text has "?" for a character that Shift_JIS lacks); valid until the next
    // call.
    std::string_view Shown(std::size_t at, FieldReading reading);

    DocumentIndex& index;
    const LineIndex& lines;
    std::function<bool()> stop;
    std::uint32_t untilAsked = 0;  // lines before stop is asked again
    std::array<std::optional<std::uint32_t>, kSectionCount> topSections;
    std::optional<std::uint32_t> event;  // the node of the current event
    std::array<std::optional<std::uint32_t>, kSectionCount> eventSections;
    std::vector<std::uint32_t> openNodes;       // of the open sections
    std::vector<std::uint32_t> chainRows;       // the rows that continuation lines go on
    std::optional<std::uint32_t> previousLine;  // the last line read, from 0
    std::vector<std::uint32_t> needed;          // the fields of the line that are cut, where made
    std::span<const std::uint32_t> looked;      // the fields of the line that are cut
    std::vector<std::string_view> cut;          // those fields, by number
    std::vector<FieldColumns> columns;          // their columns, by number
    std::string_view editorLine;                // of the line cut last
    std::string name;                           // of the node being made
    std::string scratch;
    std::string shown;
    std::string shownScratch;
};

std::uint32_t DocumentIndex::Recorder::AddNode(std::uint32_t parent, std::string_view text,
                                               OutlineKind kind, LineRange range) {
    const auto number = static_cast<std::uint32_t>(index.nodes.size());
    OutlineNode& node = index.nodes.emplace_back();
    node.nameStart = index.names.size();
    node.nameSize = static_cast<std::uint32_t>(text.size());
    index.names += text;
    node.kind = kind;
    node.range = range;
    node.parent = parent;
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
                       RuleOf(section).keyword, OutlineKind::kSection, {line, line, width});
    }
    return *node;
}

void DocumentIndex::Recorder::AddRow(Section section, const RecordedLine& record,
                                     std::uint32_t line, std::uint32_t width) {
    name.clear();
    for (const FieldRule& field : RuleOf(section).fields) {
        if (!field.namesRow) continue;
        for (std::size_t at = field.index; at < cut.size() && name.size() < kMaxNameBytes; ++at) {
            AppendName(name, Trim(Shown(at, field.reading)));
            if (!field.andAfter) break;
        }
    }
    if (name.empty()) name = LineName(record.number);
    const std::uint32_t parent = SectionNode(section, line, width);
    chainRows.push_back(AddNode(parent, name, OutlineKind::kRow, {line, line, width}));
    Extend(parent, line, width);
}

void DocumentIndex::Recorder::Cut(const RecordedLine& record, std::uint32_t line,
                                  RecordedLine::Sections sections) {
    const LineFields& fields = *record.fields;
    // A row of one section that was read has every field its rule reads: the section's own list
    // serves as it is.
    const bool oneSection = std::popcount(sections) == 1;
    bool all = false;
    if (oneSection) {
        const auto section = static_cast<std::size_t>(std::countr_zero(sections));
        const LookedAt& lookedAt = LookedAtFields(index.outlined)[section];
        all = lookedAt.allFrom.has_value();
        if (!all && !record.failed) {
            looked = lookedAt.fields;
        } else {
            needed.clear();
            for (std::uint32_t at : lookedAt.fields) {
                if (at < fields.size()) needed.push_back(at);
            }
            for (std::size_t at = lookedAt.allFrom.value_or(fields.size()); at < fields.size();
                 ++at) {
                needed.push_back(static_cast<std::uint32_t>(at));
            }
            looked = needed;
        }
    } else {
        needed.clear();
        for (std::size_t section = 0; section < kSectionCount; ++section) {
            if ((sections & RecordedLine::Bit(Section(section))) == 0) continue;
            const LookedAt& lookedAt = LookedAtFields(index.outlined)[section];
            for (std::uint32_t at : lookedAt.fields) {
                if (at < fields.size()) needed.push_back(at);
            }
            if (lookedAt.allFrom) {
                all = true;
                for (std::size_t at = *lookedAt.allFrom; at < fields.size(); ++at) {
                    needed.push_back(static_cast<std::uint32_t>(at));
                }
            }
        }
        std::sort(needed.begin(), needed.end());
        needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
        looked = needed;
    }
    const std::size_t count = looked.empty() ? 0 : looked.back() + 1;
    // Only the entries of the fields needed are written and read.
    cut.resize(count);
    columns.resize(count);
    if (all) {
        // A TradingPort line of many fields is walked once.
        std::size_t at = 0;
        fields.ForEachFrom(0, [&](std::string_view field) {
            if (at < count) cut[at] = field;
            ++at;
        });
    } else {
        for (std::uint32_t at : looked) cut[at] = fields[at];
    }
    editorLine = lines.Line(line);
    // Most lines differ from the reader's text only by the TABs they open with: there a place in
    // the reader's text is the same place in the editor's, that many bytes on.
    std::size_t leading = 0;
    while (leading < editorLine.size() && IsDeletedCharacter(editorLine[leading])) ++leading;
    if (editorLine.size() - leading == record.text.size()) {
        std::size_t counted = 0;
        auto column = static_cast<std::uint32_t>(leading);
        const auto columnAt = [&](std::size_t offset) {
            column += Utf16Length(record.text.substr(counted, offset - counted));
            counted = offset;
            return column;
        };
        for (std::uint32_t at : looked) {
            const std::string_view field = cut[at];
            const auto offset = static_cast<std::size_t>(field.data() - record.text.data());
            const std::string_view trimmed = Trim(field);
            const auto trimmedOffset =
                static_cast<std::size_t>(trimmed.data() - record.text.data());
            FieldColumns& found = columns[at];
            // The first field as cut holds the TABs before it.
            found.cutStart = offset == 0 ? 0 : columnAt(offset);
            found.start = columnAt(trimmedOffset);
            found.startByte = leading + trimmedOffset;
            found.end = columnAt(trimmedOffset + trimmed.size());
            found.endByte = leading + trimmedOffset + trimmed.size();
            found.cutEnd = columnAt(offset + field.size());
        }
        return;
    }
    NormalisedColumns walk(editorLine, record.text);
    for (std::uint32_t at : looked) {
        const std::string_view field = cut[at];
        const auto offset = static_cast<std::size_t>(field.data() - record.text.data());
        const std::string_view trimmed = Trim(field);
        const auto trimmedOffset = static_cast<std::size_t>(trimmed.data() - record.text.data());
        FieldColumns& found = columns[at];
        found.cutStart = walk.Column(offset, false);
        found.start = walk.Column(trimmedOffset, true);
        found.startByte = walk.EditorOffset();
        found.end = walk.Column(trimmedOffset + trimmed.size(), false);
        found.endByte = walk.EditorOffset();
        found.cutEnd = walk.Column(offset + field.size(), true);
    }
}

std::string_view DocumentIndex::Recorder::Shown(std::size_t at, FieldReading reading) {
    // Every reading of a text is shown trimmed. The editor's text differs from the reader's
    // only where it has characters that the reader does not read as they are, deleted ones or
    // ones Shift_JIS lacks, which each make the two of different lengths.
    const std::string_view trimmed = Trim(cut[at]);
    const std::string_view editor =
        editorLine.substr(columns[at].startByte, columns[at].endByte - columns[at].startByte);
    if (editor.size() == trimmed.size()) return FieldText(reading, trimmed, shownScratch);
    shown.clear();
    for (char c : editor) {
        if (!IsDeletedCharacter(c)) shown += c;
    }
    return FieldText(reading, shown, shownScratch);
}

void DocumentIndex::Recorder::AddFields(RecordedLine::Sections sections, bool read,
                                        std::uint32_t line) {
    const std::size_t first = index.fields.size();
    for (std::size_t section = 0; section < kSectionCount; ++section) {
        if ((sections & RecordedLine::Bit(Section(section))) == 0) continue;
        const SectionRule& rule = RuleOf(Section(section));
        for (const FieldRule& field : rule.fields) {
            if (field.role == FieldRole::kNone) continue;
            for (std::size_t at = field.index; at < cut.size(); ++at) {
                IndexedField indexed;
                indexed.line = line;
                indexed.cutStart = columns[at].cutStart;
                indexed.start = columns[at].start;
                indexed.end = columns[at].end;
                indexed.cutEnd = columns[at].cutEnd;
                indexed.key = index.Keep(FieldText(field.reading, cut[at], scratch));
                const FieldColumns& where = columns[at];
                indexed.shown = where.endByte - where.startByte == Trim(cut[at]).size()
                                    ? indexed.key
                                    : index.Keep(Shown(at, field.reading));
                indexed.table = field.table;
                indexed.role = field.role;
                indexed.read = read;
                index.fields.push_back(indexed);
                if (field.role == FieldRole::kDefines && read) {
                    // The name is the field that the rule reads as it was cut.
                    KeptText rowName;
                    for (const FieldRule& other : rule.fields) {
                        if (other.reading == FieldReading::kAsCut && other.index < cut.size()) {
                            rowName = index.Keep(Trim(Shown(other.index, FieldReading::kAsCut)));
                        }
                    }
                    index.definitions.push_back(IdDefinition{field.table, indexed.key,
                                                             indexed.shown, rowName, line,
                                                             index.fields.size() - 1, false});
                }
                if (!field.andAfter) break;
            }
        }
    }
    // A field of several rows is kept once for each, side by side.
    if (std::popcount(sections) < 2) return;
    std::stable_sort(
        index.fields.begin() + static_cast<std::ptrdiff_t>(first), index.fields.end(),
        [](const IndexedField& a, const IndexedField& b) { return a.cutStart < b.cutStart; });
}

void DocumentIndex::Recorder::Line(const RecordedLine& record) {
    // Asked every few hundred lines: a message waits a fraction of a millisecond for the end.
    if (stop && untilAsked-- == 0) {
        untilAsked = 255;
        if (stop()) throw IndexStopped{};
    }
    const auto line = static_cast<std::uint32_t>(record.number - 1);
    if (!index.outlined) {
        // The fields alone: what every request but the outline answers from.
        const bool rules = !record.continuation && !record.closes;
        if (!rules) return;
        RecordedLine::Sections sections = record.rows;
        if (record.failed) {
            sections = record.open;
            if (record.fields->size() != RuleOf(kDoumei).exactFields) {
                sections &= static_cast<RecordedLine::Sections>(~RecordedLine::Bit(kDoumei));
            }
        }
        // Most rows (messages, conditions, happenings) hold no id.
        sections &= kSectionsWithIds;
        if (sections == 0) return;
        Cut(record, line, sections);
        AddFields(sections, !record.failed, line);
        return;
    }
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
        Cut(record, line, sections);
        AddFields(sections, false, line);
        return;
    }
    if (record.continuation) {
        for (std::uint32_t row : chainRows) Extend(row, line, width);
    } else {
        chainRows.clear();
    }
    if (record.title != nullptr) {
        name.clear();
        AppendName(name, record.title->name);
        AppendName(name, record.title->title);
        if (name.empty()) name = LineName(record.number);
        const std::uint32_t start = previousLine.value_or(line);
        event = AddNode(OutlineNode::kNoParent, name, OutlineKind::kEvent, {start, line, width});
        eventSections.fill(std::nullopt);
    }
    if (record.rows != 0) {
        Cut(record, line, record.rows);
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
        name = record.key == LineKey::kStartYear ? kStartYearKey : kBgmKey;
        if (record.fields->size() > header_field::kValue) {
            AppendName(name, Trim((*record.fields)[header_field::kValue]));
        }
        AddNode(OutlineNode::kNoParent, name, OutlineKind::kKey, {line, line, width});
    }
    previousLine = line;
}

DocumentIndex::DocumentIndex() = default;
DocumentIndex::~DocumentIndex() = default;

ReadRecorder& DocumentIndex::Record(const LineIndex& lines, bool outline,
                                    std::function<bool()> stop) {
    outlined = outline;
    recorder = std::make_unique<Recorder>(*this, lines, std::move(stop));
    return *recorder;
}

void DocumentIndex::Finish() {
    recorder.reset();
    // The definitions by table and key, each key's in file order.
    const auto order = [&](std::uint32_t x, std::uint32_t y) {
        const IdDefinition& a = definitions[x];
        const IdDefinition& b = definitions[y];
        if (a.table != b.table) return a.table < b.table;
        return Text(a.key) < Text(b.key);
    };
    byKey.resize(definitions.size());
    for (std::uint32_t i = 0; i < byKey.size(); ++i) byKey[i] = i;
    std::stable_sort(byKey.begin(), byKey.end(), order);
    for (std::size_t i = 1; i < byKey.size(); ++i) {
        definitions[byKey[i]].repeated = !order(byKey[i - 1], byKey[i]);
    }
}

KeptText DocumentIndex::Keep(std::string_view text) {
    const KeptText kept{static_cast<std::uint32_t>(texts.size()),
                        static_cast<std::uint32_t>(text.size())};
    texts += text;
    return kept;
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

std::span<const std::uint32_t> DocumentIndex::Definitions(IdTable table,
                                                          std::string_view key) const {
    const auto before = [&](std::uint32_t at, std::string_view text) {
        const IdDefinition& definition = definitions[at];
        return definition.table < table ||
               (definition.table == table && Text(definition.key) < text);
    };
    const auto after = [&](std::string_view text, std::uint32_t at) {
        const IdDefinition& definition = definitions[at];
        return table < definition.table ||
               (table == definition.table && text < Text(definition.key));
    };
    const auto begin = std::lower_bound(byKey.begin(), byKey.end(), key, before);
    return {begin, std::upper_bound(begin, byKey.end(), key, after)};
}
