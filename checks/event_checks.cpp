// The event checks: rows without their operands, and variables set but never used.
#include "checks/event_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checks/name_finder.h"

namespace {

constexpr std::array<std::string_view, 9> kOperandKinds = {
    "CONDITION_DAINYUU",     "CONDITION_EQUAL",       "CONDITION_NOT_EQUAL",
    "CONDITION_LARGE",       "CONDITION_LARGE_EQUAL", "CONDITION_SMALL",
    "CONDITION_SMALL_EQUAL", "HAPPENING_DAINYUU",     "HAPPENING_ADD",
};

constexpr std::array<std::string_view, 3> kSettingKinds = {
    "CONDITION_DAINYUU",
    "HAPPENING_DAINYUU",
    "HAPPENING_ADD",
};

// A parameter that holds "VARIABLE" uses two fixed variable names.
struct KeywordUse {
    std::string_view EventRow::*param;
    std::array<std::string_view, 2> names;
};

const KeywordUse kKeywordUses[] = {
    {&EventRow::param1, {"DaimyouA", "Daimyou1"}},
    {&EventRow::param2, {"DaimyouB", "Daimyou2"}},
    {&EventRow::param3, {"ShiroA", "Shiro1"}},
    {&EventRow::param5, {"BushouA", "Bushou1"}},
};

template <std::size_t n>
bool IsOneOf(std::string_view text, const std::array<std::string_view, n>& texts) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool IsSettingKind(const EventRow& row) { return IsOneOf(row.kind, kSettingKinds); }

// The variable a setting row sets: the text before its first "[", or all of it when it has
// none or starts with one. A space before the "[" stays part of the name.
std::string_view VariableName(std::string_view variable) {
    const std::size_t bracket = variable.find('[');
    if (bracket == std::string_view::npos || bracket == 0) return variable;
    return variable.substr(0, bracket);
}

}  // namespace

void CheckMissingOperand(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(report, SectionId::kMissingOperand);
    // Rows are unpacked only when their kind takes operands.
    for (std::size_t index = 0; index < tables.eventTable.size(); ++index) {
        if (!IsOneOf(tables.eventTable.Kind(index), kOperandKinds)) continue;
        const EventRow row = tables.eventTable[index];
        if (row.variable.empty() || row.expression.empty()) {
            section.AddEntry(row.eventName, row.eventTitle, row.line);
        }
    }
    section.Finish();
}

void CheckUnusedVariables(const ScenarioTables& tables, ReportText& report) {
    ReportSection section(report, SectionId::kUnusedVariables);
    section.AddFixedLine("　（完全ではないので参考程度にしてください）");

    // Whether a row uses a name depends on the name alone, not on the row that set it: every
    // name is looked for at once in the texts in which a use is searched.
    // Row numbers, not rows or names: a row is unpacked again only when its name is reported.
    // They fit in 32 bits, as the table holds at most 2,147,483,647 rows.
    std::vector<std::uint32_t> settingRows;
    NameFinder finder;
    for (std::size_t index = 0; index < tables.eventTable.size(); ++index) {
        if (!IsOneOf(tables.eventTable.Kind(index), kSettingKinds)) continue;
        const EventRow row = tables.eventTable[index];
        if (!row.variable.empty()) {
            settingRows.push_back(static_cast<std::uint32_t>(index));
            finder.Add(VariableName(row.variable));
        }
    }
    if (!settingRows.empty()) {
        std::array<bool, std::size(kKeywordUses)> keywordUsed{};
        for (const EventRow& row : tables.eventTable) {
            if (IsSettingKind(row)) {
                // Another setting row uses a name only through its expression.
                finder.Search(row.expression);
                continue;
            }
            finder.Search(row.variable);
            finder.Search(row.expression);
            finder.Search(row.messageText);
            for (std::size_t use = 0; use < std::size(kKeywordUses); ++use) {
                if (row.*kKeywordUses[use].param == "VARIABLE") keywordUsed[use] = true;
            }
        }
        const auto isKeywordUse = [&keywordUsed](std::string_view name) {
            for (std::size_t use = 0; use < std::size(kKeywordUses); ++use) {
                if (keywordUsed[use] && IsOneOf(name, kKeywordUses[use].names)) return true;
            }
            return false;
        };
        const std::vector<bool> found = finder.Found();
        for (std::size_t i = 0; i < settingRows.size(); ++i) {
            if (found[i]) continue;
            const EventRow row = tables.eventTable[settingRows[i]];
            const std::string_view name = VariableName(row.variable);
            if (isKeywordUse(name)) continue;
            std::string entry;
            entry += row.eventName;
            entry += '\t';
            entry += row.eventTitle;
            entry += "\t変数名：";
            entry += name;
            section.AddEntry(entry, row.line);
        }
    }
    section.Finish();
}
