// The sections, rows, fields and id definitions of a checked document.
#include "lsp/document_index.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_set>

#include "lsp/text_positions.h"
#include "scenario/scenario_reader.h"
#include "scenario/text.h"

namespace {

// A few bits of a text, that tell most texts from the ids of the tables without hashing them.
std::size_t Signature(std::string_view text) {
    if (text.empty()) return 0;
    const auto first = static_cast<unsigned char>(text.front());
    const auto last = static_cast<unsigned char>(text.back());
    return ((text.size() * 31 + first) * 31 + last) & 0xFFFF;
}

// The bit of a table in the tables that a line defines rows of.
std::uint8_t Bit(IdTable table) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(table));
}

using namespace scenario_section;

// The reader deletes TABs and double quotes before it cuts a line.
bool Deleted(char c) { return c == '\t' || c == '"'; }
bool Separator(char c) { return c == ',' || c == ':'; }

// The UTF-16 code units that one byte of UTF-8 starts: none for a continuation byte.
std::uint32_t Utf16Units(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) return 0;
    return byte >= 0xF0 && byte <= 0xF4 ? 2 : 1;
}

// The table whose ids a field of a record line names, as the checks compare them.
std::optional<IdTable> NamedTable(const std::array<bool, kSectionCount>& open, std::size_t number,
                                  std::size_t count) {
    if (open[kShiro] && number == 19) return IdTable::kDaimyou;
    if (open[kShiroConnect] && number <= 1) return IdTable::kShiro;
    if (open[kDoumei] && count == 3 && number != 1) return IdTable::kDaimyou;
    if (open[kTradingPort] && number >= 1) return IdTable::kShiro;
    return std::nullopt;
}

std::string_view Keyword(std::size_t section) {
    std::string_view opener = kSectionOpeners[section];
    return opener.substr(0, opener.size() - 2);
}

}  // namespace

std::string_view IdTableName(IdTable table) {
    switch (table) {
        case IdTable::kDaimyou:
            return "大名";
        case IdTable::kShiro:
            return "城";
        case IdTable::kBushou:
            return "武将";
    }
    throw std::logic_error("IdTableName: no such table");
}

void DocumentIndex::Build(std::string_view source, const ScenarioTables* tables) {
    text.assign(source);
    const LineIndex lines(text);
    std::array<bool, kSectionCount> open{};
    std::vector<std::size_t> openOrder;  // the open sections' places in sections, as opened
    std::vector<std::size_t> openKinds;
    std::string previousLastField;
    std::string line;
    OutlineRow* row = nullptr;
    lineFields.reserve(lines.LineCount() + 1);
    // The tables tell which lines define a row of theirs, one bit per table, and which ids they
    // define; the rows' texts are taken from the editor's text.
    std::vector<std::uint8_t> defining(tables != nullptr ? lines.LineCount() : 0);
    std::unordered_set<std::string_view> tableIds;
    std::vector<bool> signatures(0x10000);
    auto define = [&](IdTable table, std::string_view id, std::uint64_t line) {
        if (line != 0 && line <= defining.size()) defining[line - 1] |= Bit(table);
        tableIds.insert(id);
        signatures[Signature(id)] = true;
    };
    if (tables != nullptr) {
        for (const DaimyouRow& daimyou : tables->daimyouTable) {
            define(IdTable::kDaimyou, daimyou.daimyouId, daimyou.line);
        }
        for (std::size_t i = 0; i < tables->shiroTable.size(); ++i) {
            const ShiroRow shiro = tables->shiroTable[i];
            define(IdTable::kShiro, shiro.shiroId, shiro.line);
        }
        for (const BushouRow& bushou : tables->bushouTable) {
            define(IdTable::kBushou, bushou.bushouId, bushou.line);
        }
    }
    std::vector<IndexedField> cut;  // the fields of the line
    for (std::size_t number = 0; number < lines.LineCount(); ++number) {
        lineFields.push_back(fields.size());
        const std::string_view raw = lines.Line(number);
        const auto lineNumber = static_cast<std::uint32_t>(number);
        line.resize(raw.size());
        std::size_t kept = 0;
        for (char c : raw) {
            if (!Deleted(c)) line[kept++] = c == ':' ? ',' : c;
        }
        line.resize(kept);
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.starts_with("//")) continue;

        const std::string_view first = std::string_view(line).substr(0, line.find(','));
        const std::string_view last = std::string_view(line).substr(line.rfind(',') + 1);
        const std::size_t count =
            static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
        const bool closes = first == "}";
        if (closes) open.fill(false);
        const bool continuation = !open[kTradingPort] && EndsWith(Trim(previousLastField), "&+");

        // The fields as cut from the line as written, their columns counted as the editor does.
        cut.clear();
        std::uint32_t column = 0;
        std::size_t at = 0;
        for (std::uint32_t field = 0;; ++field) {
            std::size_t stop = at;
            IndexedField indexed;
            indexed.line = lineNumber;
            std::uint32_t stopColumn = column;
            while (stop < raw.size() && !Separator(raw[stop]))
                stopColumn += Utf16Units(raw[stop++]);
            std::size_t begin = at;
            std::size_t end = stop;
            std::uint32_t startColumn = column;
            std::uint32_t endColumn = stopColumn;
            while (begin < end && (raw[begin] == ' ' || Deleted(raw[begin]))) {
                startColumn += Utf16Units(raw[begin++]);
            }
            while (end > begin && (raw[end - 1] == ' ' || Deleted(raw[end - 1]))) {
                endColumn -= Utf16Units(raw[--end]);
            }
            indexed.cutStart = column;
            indexed.cutEnd = stopColumn;
            indexed.start = startColumn;
            indexed.end = endColumn;
            std::string_view id =
                std::string_view(text).substr(lines.LineStart(number) + begin, end - begin);
            if (std::any_of(id.begin(), id.end(), Deleted)) {
                std::string kept;
                for (char c : id) {
                    if (!Deleted(c)) kept.push_back(c);
                }
                id = normalised.emplace_back(std::move(kept));
            }
            if (id.ends_with("&+")) id = Trim(id.substr(0, id.size() - 2));
            indexed.id = id;
            if (!continuation && !closes) indexed.names = NamedTable(open, field, count);
            cut.push_back(indexed);
            column = stopColumn;
            if (stop == raw.size()) break;
            ++column;
            at = stop + 1;
        }
        const std::uint32_t width = column;

        for (std::size_t place : openOrder) {
            sections[place].range.end = lineNumber;
            sections[place].range.endColumn = width;
        }
        if (continuation) {
            if (row != nullptr) {
                row->range.end = lineNumber;
                row->range.endColumn = width;
            }
        } else {
            row = nullptr;
            const bool doumeiRow = openKinds.empty() || openKinds.back() != kDoumei || count == 3;
            if (!closes && !openOrder.empty() && doumeiRow) {
                std::string name;
                const std::size_t named = openKinds.back() == kDoumei ? 3 : 2;
                for (std::size_t i = 0; i < cut.size() && i < named; ++i) {
                    if (cut[i].id.empty()) continue;
                    if (!name.empty()) name += ' ';
                    name += cut[i].id;
                }
                if (name.empty()) name = std::to_string(number + 1) + "行目";
                row = &sections[openOrder.back()].rows.emplace_back(
                    OutlineRow{std::move(name), {lineNumber, lineNumber, width}});
            }
        }
        if (closes) {
            openOrder.clear();
            openKinds.clear();
            row = nullptr;
        }
        const std::string_view key = Trim(first);
        for (std::size_t section = 0; section < kSectionCount; ++section) {
            if (key != kSectionOpeners[section] || open[section]) continue;
            open[section] = true;
            // The row just made is kept by address: the new section must not move the others.
            const std::size_t rowSection = row != nullptr ? openOrder.back() : 0;
            const std::size_t rowIndex = row != nullptr ? sections[rowSection].rows.size() - 1 : 0;
            sections.push_back(
                OutlineSection{std::string(Keyword(section)), {lineNumber, lineNumber, width}, {}});
            if (row != nullptr) row = &sections[rowSection].rows[rowIndex];
            openOrder.push_back(sections.size() - 1);
            openKinds.push_back(section);
        }
        previousLastField.assign(last);

        // Only the fields that a request can answer on are kept: those that name a row of
        // another table and those whose text is an id that a row defines.
        const std::uint8_t defines = number < defining.size() ? defining[number] : 0;
        for (std::size_t i = 0; i < cut.size(); ++i) {
            if (i == 0 && defines != 0) {
                cut[0].defines = true;
                const std::string_view name = cut.size() > 1 ? cut[1].id : std::string_view();
                for (IdTable table : {IdTable::kDaimyou, IdTable::kShiro, IdTable::kBushou}) {
                    if ((defines & Bit(table)) != 0) {
                        AddDefinition(table, cut[0].id, name, lineNumber, fields.size());
                    }
                }
            } else if (!cut[i].names &&
                       (!signatures[Signature(cut[i].id)] || !tableIds.contains(cut[i].id))) {
                continue;
            }
            fields.push_back(cut[i]);
        }
    }
    lineFields.push_back(fields.size());
}

void DocumentIndex::AddDefinition(IdTable table, std::string_view id, std::string_view name,
                                  std::uint32_t line, std::size_t field) {
    std::vector<std::size_t>& same = byId.try_emplace(std::string(id)).first->second;
    const bool repeated = std::any_of(same.begin(), same.end(), [&](std::size_t index) {
        return definitions[index].table == table;
    });
    same.push_back(definitions.size());
    definitions.push_back(
        IdDefinition{table, std::string(id), std::string(name), line, field, repeated});
}

const IndexedField* DocumentIndex::FieldAt(std::uint32_t line, std::uint32_t character,
                                           bool cut) const {
    if (line + 1 >= lineFields.size()) return nullptr;
    const auto begin = fields.begin() + static_cast<std::ptrdiff_t>(lineFields[line]);
    const auto end = fields.begin() + static_cast<std::ptrdiff_t>(lineFields[line + 1]);
    const auto found = std::lower_bound(begin, end, character, [&](const IndexedField& f, auto c) {
        return (cut ? f.cutEnd : f.end) < c;
    });
    if (found == end || (cut ? found->cutStart : found->start) > character) return nullptr;
    return &*found;
}

std::vector<const IdDefinition*> DocumentIndex::Definitions(std::string_view id) const {
    std::vector<const IdDefinition*> found;
    const auto entry = byId.find(id);
    if (entry == byId.end()) return found;
    for (std::size_t index : entry->second) found.push_back(&definitions[index]);
    return found;
}
