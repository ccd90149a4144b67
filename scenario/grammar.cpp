// What the grammar's table says of a field's text and of a section's lines.
#include "scenario/grammar.h"

#include <stdexcept>

#include "scenario/text.h"

// Stateless lookups that turn the grammar's enums into message wording and a cut field into the
// text the reader takes.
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

// The result views cut's bytes or scratch, so both must outlive it unchanged.
std::string_view FieldText(FieldReading reading, std::string_view cut, std::string& scratch) {
    switch (reading) {
        case FieldReading::kAsCut:
            return cut;
        case FieldReading::kWithoutMarks:
            if (cut.find(kContinuationMark) == std::string_view::npos) return Trim(cut);
            scratch = RemoveAll(cut, kContinuationMark);
            // Trimmed only after the removal: "5 &+" leaves "5 ", whose space the marks had
            // shielded.
            return Trim(scratch);
        case FieldReading::kTrimmed:
        case FieldReading::kLenientNumber:
        case FieldReading::kYesFlag:
            break;
    }
    // Numbers and flags stay unparsed text here.
    return Trim(cut);
}

std::string NoLinesMessage(scenario_section::Section section) {
    // The section indexes the table unchecked, so kSectionCount must not be passed.
    return "シナリオに" + std::string(RuleOf(section).lineName) + "の行が一つもありません。";
}
