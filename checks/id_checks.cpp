// The checks of ids beyond the twenty: what they find in the id fields, and their texts.
#include "checks/id_checks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

#include "scenario/id_text.h"
#include "scenario/text.h"

namespace {

// The caption of the field that defines the ids of table: "城ID".
std::string_view IdCaption(IdTable table) {
    for (const SectionRule& rule : kSectionRules) {
        for (const FieldRule& field : rule.fields) {
            if (field.role == FieldRole::kDefines && field.table == table) return field.caption;
        }
    }
    throw std::logic_error("IdCaption: no table defines these ids");
}

}  // namespace

std::vector<IdFinding> FindIdFindings(std::span<const IdField> fields) {
    // The first definition of each table's id, by the id's hash in a table of open addressing:
    // a scenario's ids are tens of thousands, each looked up once or twice.
    constexpr std::size_t kEmpty = SIZE_MAX;
    std::size_t count = 0;
    for (const IdField& field : fields) count += field.role == FieldRole::kDefines ? 1 : 0;
    const std::size_t mask = std::bit_ceil(std::max<std::size_t>(16, 2 * count)) - 1;
    std::vector<std::size_t> slots(mask + 1, kEmpty);
    // The slot of the field's id: the first definition of it, or the empty slot where it goes.
    const auto slotOf = [&](const IdField& field) -> std::size_t& {
        std::size_t at =
            (id_text::HashText(field.key) + static_cast<std::size_t>(field.table)) & mask;
        while (slots[at] != kEmpty) {
            const IdField& held = fields[slots[at]];
            if (held.table == field.table && id_text::SameText(held.key, field.key)) break;
            at = (at + 1) & mask;
        }
        return slots[at];
    };
    std::vector<IdFinding> repeated;
    for (std::size_t at = 0; at < fields.size(); ++at) {
        const IdField& field = fields[at];
        if (field.role != FieldRole::kDefines || !field.read || field.key.empty()) continue;
        std::size_t& first = slotOf(field);
        if (first == kEmpty) {
            first = at;
        } else {
            repeated.push_back({IdCheckId::kDuplicateId, at, first});
        }
    }
    // The ids that unreadable lines may define, where no row does.
    for (const IdField& field : fields) {
        if (field.role != FieldRole::kDefines || field.read || field.key.empty()) continue;
        std::size_t& first = slotOf(field);
        if (first == kEmpty) first = static_cast<std::size_t>(&field - fields.data());
    }
    std::vector<IdFinding> found;
    for (std::size_t at = 0; at < fields.size(); ++at) {
        const IdField& field = fields[at];
        if (field.role != FieldRole::kNames || !field.read || field.key.empty()) continue;
        if (slotOf(field) == kEmpty) found.push_back({IdCheckId::kUndefinedId, at, at});
    }
    found.insert(found.end(), repeated.begin(), repeated.end());
    return found;
}

std::string IdFindingText(const IdFinding& finding, std::span<const IdField> fields) {
    const IdField& field = fields[finding.field];
    std::string text(field.shown);
    text += '\t';
    text += finding.check == IdCheckId::kUndefinedId ? IdCaption(field.table) : field.name;
    return text;
}

std::string IdFindingMessage(IdCheckId check, std::string_view text, std::uint64_t firstLine) {
    const IdCheckRow& row = IdCheckOf(check);
    std::string message = "[";
    message += row.code;
    message += "] ";
    message += row.title;
    message += ": ";
    const std::size_t entry = message.size();
    message += text;
    std::replace(message.begin() + static_cast<std::ptrdiff_t>(entry), message.end(), '\t', ' ');
    if (check == IdCheckId::kDuplicateId) {
        message += "（";
        message += std::to_string(firstLine);
        message += "行目と同じ）";
    }
    return message;
}

void IdFieldRecorder::Keep(std::uint64_t line, const FieldRule& rule, std::string_view key,
                           std::string_view name) {
    kept.push_back({line, rule.table, rule.role, texts.size(), key.size(),
                    texts.size() + key.size(), name.size()});
    texts += key;
    texts += name;
}

void IdFieldRecorder::Line(const RecordedLine& line) {
    const LineFields& fields = *line.fields;
    for (const SectionRule& rule : kSectionRules) {
        if ((line.rows & RecordedLine::Bit(rule.section)) == 0) continue;
        // The name of a row that defines an id is the field its rule reads as it was cut.
        std::string_view name;
        for (const FieldRule& field : rule.fields) {
            if (field.reading == FieldReading::kAsCut && field.index < fields.size()) {
                name = Trim(fields[field.index]);
            }
        }
        for (const FieldRule& field : rule.fields) {
            if (field.role == FieldRole::kNone || field.index >= fields.size()) continue;
            const std::string_view rowName = field.role == FieldRole::kDefines ? name : "";
            if (!field.andAfter) {
                Keep(line.number, field, FieldText(field.reading, fields[field.index], scratch),
                     rowName);
                continue;
            }
            // A TradingPort line of many fields is walked once.
            fields.ForEachFrom(field.index, [&](std::string_view cut) {
                Keep(line.number, field, FieldText(field.reading, cut, scratch), rowName);
            });
        }
    }
}

std::vector<LocatedIdFinding> IdFieldRecorder::Findings() const {
    std::vector<IdField> fields;
    fields.reserve(kept.size());
    for (const Kept& field : kept) {
        const std::string_view key = std::string_view(texts).substr(field.keyStart, field.keySize);
        fields.push_back({field.line, field.table, field.role, key, key,
                          std::string_view(texts).substr(field.nameStart, field.nameSize)});
    }
    std::vector<LocatedIdFinding> located;
    for (const IdFinding& finding : FindIdFindings(fields)) {
        located.push_back(
            {finding.check, fields[finding.field].line, IdFindingText(finding, fields),
             finding.check == IdCheckId::kDuplicateId ? fields[finding.first].line : 0});
    }
    return located;
}
