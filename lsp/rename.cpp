// Renaming an id: the fields that hold it, read again with a recorder of the reader's own, and
// the tests that the new name must pass.
#include "lsp/rename.h"

#include <algorithm>
#include <optional>

#include "lsp/diagnostics.h"
#include "scenario/cp932_table_encoder.h"
#include "scenario/line_reader.h"
#include "scenario/scenario_reader.h"
#include "scenario/text.h"

namespace {

using namespace scenario_section;

constexpr std::string_view kNotAnId =
    "名前を変えられるのは、大名・城・武将の ID のフィールドです（ID を定義する行の ID と、城の"
    "持ち主、経路の両端、同盟と従属の両家、交易港の城）。";
constexpr std::string_view kAlsoAName =
    "このフィールドは、ほかのセクションの行では名前として読まれるので、名前を変えられません。";
constexpr std::string_view kEmptyName = "新しい名前が空です。";
constexpr std::string_view kSpacedName =
    "新しい名前の初めと終わりに空白は置けません（読み込むときに除かれます）。";

std::string Quoted(std::string_view text) { return "「" + EscapeUnprintable(text) + "」"; }

std::string LineOf(std::uint64_t line) { return std::to_string(line) + "行目"; }

// The text is an id of two tables: a field that the checks do not compare (a general's castle,
// an event's argument) would be renamed whichever it means.
[[noreturn]] void RefuseTwoTables(std::string_view id, IdTable table, IdTable other,
                                  std::optional<std::uint64_t> line) {
    throw RenameRefused(Quoted(id) + "は" + std::string(IdTableName(table)) + "の ID でもあり、" +
                        std::string(IdTableName(other)) + "の ID" +
                        (line ? "（" + LineOf(*line) + "）" : std::string()) +
                        "でもあるので、名前を変えられません。武将の城やイベントの引数などでは、"
                        "どちらの ID を指すのか分かりません。");
}

// The id at position, as the index has it; refused where there is none to rename.
struct Named {
    IdTable table;
    std::string key;
    std::uint32_t start;  // of the field's text at the position
    std::uint32_t end;
};

Named IdAt(const DocumentIndex& index, TextPosition position) {
    const std::span<const IndexedField> found =
        index.FieldsAt(position.line, position.character, false);
    // A line that could not be read is compared by no check: nothing there names an id.
    if (found.empty() || !found.front().read || found.front().key.size == 0) {
        throw RenameRefused(std::string(kNotAnId));
    }
    const IdTable table = found.front().table;
    std::string key(index.Text(found.front().key));
    for (const IndexedField& field : found) {
        if (field.table != table) RefuseTwoTables(key, table, field.table, std::nullopt);
    }
    for (const IdTable other : {IdTable::kDaimyou, IdTable::kShiro, IdTable::kBushou}) {
        const auto defined = index.Definitions(other, key);
        if (other != table && !defined.empty()) {
            RefuseTwoTables(key, table, other, index.AllDefinitions()[defined.front()].line + 1);
        }
    }
    // At the end of a line's last field it makes the next line a continuation line.
    if (key.find(kContinuationMark) != std::string::npos) {
        throw RenameRefused(Quoted(key) +
                            "は「&+」を含む ID なので、名前を変えられません（行の最後にあると、"
                            "次の行を続きの行にします）。");
    }
    return {table, std::move(key), found.front().start, found.front().end};
}

// Refuses a name that the reader would read otherwise than as it is written, wherever it
// stands in place of an id.
void CheckName(std::string_view name) {
    if (name.empty()) throw RenameRefused(std::string(kEmptyName));
    const auto refuse = [](std::string_view what) {
        throw RenameRefused("新しい名前に" + std::string(what) +
                            "は使えません（「,」「:」「\"」、タブ、改行などの制御文字と「&+」は、"
                            "行の読み方を変えます）。");
    };
    for (const char c : name) {
        if (c == '\t') refuse("タブ");
        if (c == kFieldSeparator || c == kAlsoSeparator || c == kDoubleQuote) {
            refuse(Quoted(std::string_view(&c, 1)));
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) refuse("制御文字");
    }
    if (name.find(kContinuationMark) != std::string_view::npos) refuse(Quoted(kContinuationMark));
    if (Trim(name) != name) throw RenameRefused(std::string(kSpacedName));
    std::vector<UnencodableCharacter> unencodable;
    EncodeCp932ByTable(name, unencodable);
    if (!unencodable.empty()) {
        const UnencodableCharacter& first = unencodable.front();
        throw RenameRefused("新しい名前の" + Quoted(name.substr(first.offset, first.length)) +
                            "は Shift_JIS にない文字です（保存すると「?」になります）。");
    }
    // What the reader looks for at a line's start: an id's field may be its first.
    if (name.starts_with(kCommentMark)) {
        throw RenameRefused(
            Quoted(kCommentMark) +
            "で始まる名前は、行の初めにあると注釈になるので、新しい名前にできません。");
    }
    bool keyword = name == kCloser || name == kStartYearKey || name == kBgmKey || name == kTitleKey;
    for (std::string_view opener : kSectionOpeners) keyword = keyword || name == opener;
    if (keyword) {
        throw RenameRefused(Quoted(name) +
                            "は、行の初めにあると行の読み方を変えるので、新しい名前にできません。");
    }
}

// Removes the "&+" marks and spaces around the text of a TradingPort field: what is left are the
// id's own characters.
std::string_view WithoutOuterMarks(std::string_view text) {
    while (text.starts_with(kContinuationMark) || text.starts_with(' ')) {
        text.remove_prefix(text.starts_with(' ') ? 1 : kContinuationMark.size());
    }
    while (text.ends_with(kContinuationMark) || text.ends_with(' ')) {
        text.remove_suffix(text.ends_with(' ') ? 1 : kContinuationMark.size());
    }
    return text;
}

// Finds, in the lines the reader tells of, the fields of rows that hold the id and those that
// hold the new name, as the reader takes their texts.
class FieldsHolding : public ReadRecorder {
public:
    FieldsHolding(const LineIndex& lines, std::string_view id, std::string_view name)
        : lines(lines), id(id), name(name) {}

    void Line(const RecordedLine& record) override {
        if (record.continuation || record.closes) return;
        RecordedLine::Sections sections = record.rows;
        if (record.failed) {
            // What the rules would have read of it.
            sections = record.open;
            if (record.fields->size() != RuleOf(kDoumei).exactFields) {
                sections &= static_cast<RecordedLine::Sections>(~RecordedLine::Bit(kDoumei));
            }
        }
        if (sections == 0) return;
        walk.reset();
        std::size_t index = 0;
        record.fields->ForEachFrom(
            0, [&](std::string_view cut) { Look(record, sections, index++, cut); });
    }

    std::vector<IdRange> ranges;
    // The first line where a field holds the id in a way that the editor shows otherwise, and
    // the editor's text of it there.
    std::optional<std::uint64_t> oddLine;
    std::string oddText;
    // The first line where a field holds the new name.
    std::optional<std::uint64_t> nameLine;

private:
    void Look(const RecordedLine& record, RecordedLine::Sections sections, std::size_t index,
              std::string_view cut) {
        // The field as the rules of the line's sections read it: not at all where one reads a
        // name, a number or a flag there; a field that no rule reads, trimmed.
        bool trimmed = false;
        bool withoutMarks = false;
        for (std::size_t section = 0; section < scenario_section::kSectionCount; ++section) {
            if ((sections & RecordedLine::Bit(Section(section))) == 0) continue;
            const FieldRule* rule = FieldRuleAt(RuleOf(Section(section)), index);
            if (rule == nullptr || rule->reading == FieldReading::kTrimmed) {
                trimmed = true;
            } else if (rule->reading == FieldReading::kWithoutMarks) {
                withoutMarks = true;
            } else {
                return;
            }
        }
        const std::string_view asTrimmed = Trim(cut);
        const std::string_view text =
            withoutMarks ? FieldText(FieldReading::kWithoutMarks, cut, scratch) : asTrimmed;
        if (!name.empty() && text == name && !nameLine) nameLine = record.number;
        if (text != id) return;
        const std::string_view own = withoutMarks ? WithoutOuterMarks(asTrimmed) : asTrimmed;
        const auto offset = static_cast<std::size_t>(own.data() - record.text.data());
        const std::string_view editorLine = lines.Line(record.number - 1);
        if (!walk) walk.emplace(editorLine, record.text);
        const std::uint32_t start = walk->Column(offset, true);
        const std::size_t startByte = walk->EditorOffset();
        const std::uint32_t end = walk->Column(offset + own.size(), false);
        const std::string_view editor =
            editorLine.substr(startByte, walk->EditorOffset() - startByte);
        // Read two ways by two rows, or written with what the reader deletes or cannot encode.
        if (own != id || editor != own || (trimmed && withoutMarks && asTrimmed != id)) {
            if (!oddLine) {
                oddLine = record.number;
                oddText = editor;
            }
            return;
        }
        ranges.push_back({static_cast<std::uint32_t>(record.number - 1), start, end});
    }

    const LineIndex& lines;
    std::string_view id;
    std::string_view name;
    std::optional<NormalisedColumns> walk;  // of the line at hand
    std::string scratch;
};

// Reads the document for the fields that hold id and name; refuses where one holds the id oddly.
FieldsHolding Find(const DocumentText& document, std::string_view id, std::string_view name) {
    FieldsHolding found(document.Lines(), id, name);
    DocumentCheck read(document, &found);
    if (found.oddLine) {
        throw RenameRefused(LineOf(*found.oddLine) + "の" + Quoted(found.oddText) +
                            "は、ID の中にタブ、「\"」、「&+」または Shift_JIS にない文字があり、"
                            "エディタの文字と読み込まれる ID が違うので、名前を変えられません。"
                            "先にその行を直してください。");
    }
    return found;
}

}  // namespace

RenameTarget PrepareRename(const DocumentText& document, const DocumentIndex& index,
                           TextPosition position) {
    const Named named = IdAt(index, position);
    const FieldsHolding found = Find(document, named.key, {});
    for (const IdRange& range : found.ranges) {
        if (range.line == position.line && named.start <= range.start && range.end <= named.end) {
            return {range, named.key};
        }
    }
    // The field is a row's name too, where two sections are open.
    throw RenameRefused(std::string(kAlsoAName));
}

std::vector<IdRange> RenameEdits(const DocumentText& document, const DocumentIndex& index,
                                 TextPosition position, std::string_view newName) {
    const Named named = IdAt(index, position);
    CheckName(newName);
    if (newName == named.key) return {};
    const FieldsHolding found = Find(document, named.key, newName);
    if (found.nameLine) {
        // A row that defines the name already, or a field that would come to mean the same row.
        for (const IdTable table : {IdTable::kDaimyou, IdTable::kShiro, IdTable::kBushou}) {
            const auto defined = index.Definitions(table, newName);
            if (!defined.empty()) {
                throw RenameRefused(Quoted(newName) + "は " +
                                    LineOf(index.AllDefinitions()[defined.front()].line + 1) +
                                    "の" + std::string(IdTableName(table)) +
                                    "の ID なので、新しい名前にできません。");
            }
        }
        throw RenameRefused(Quoted(newName) + "は " + LineOf(*found.nameLine) +
                            "のフィールドにもあるので、新しい名前にできません（名前を変えると、"
                            "そのフィールドも同じ ID を指すことになります）。");
    }
    return found.ranges;
}
