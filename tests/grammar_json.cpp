// Writes the scenario's grammar table as JSON, for the editor tests and the VS Code grammar's
// test to hold their own lists against: grammar-json > grammar.json
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "scenario/grammar.h"

namespace {

// There is no default case, so a compiler that checks enum switches can point out a reading
// without a name. Such a value would come out as an empty string.
std::string ReadingName(FieldReading reading) {
    switch (reading) {
        case FieldReading::kTrimmed:
            return "trimmed";
        case FieldReading::kAsCut:
            return "asCut";
        case FieldReading::kWithoutMarks:
            return "withoutMarks";
        case FieldReading::kLenientNumber:
            return "lenientNumber";
        case FieldReading::kYesFlag:
            return "yesFlag";
    }
    return "";
}

nlohmann::json Fields(const SectionRule& rule) {
    // Started as an array so that a rule without fields is written as [] and not as null.
    nlohmann::json fields = nlohmann::json::array();
    for (const FieldRule& field : rule.fields) {
        nlohmann::json entry = {{"index", field.index},
                                {"column", field.column},
                                {"caption", field.caption},
                                {"reading", ReadingName(field.reading)},
                                {"namesRow", field.namesRow},
                                {"andAfter", field.andAfter}};
        // A field without a role has neither "role" nor "table" in the JSON, so a consumer must
        // test for the keys.
        if (field.role != FieldRole::kNone) {
            entry["role"] = field.role == FieldRole::kDefines ? "defines" : "names";
            entry["table"] = IdTableName(field.table);
        }
        fields.push_back(std::move(entry));
    }
    return fields;
}

}  // namespace

int main() {
    nlohmann::json sections = nlohmann::json::array();
    for (const SectionRule& rule : kSectionRules) {
        sections.push_back({{"keyword", rule.keyword},
                            {"opener", rule.opener},
                            {"lineName", rule.lineName},
                            {"exactFields", rule.exactFields},
                            {"fieldsNeeded", FieldsNeeded(rule)},
                            {"fields", Fields(rule)}});
    }
    // Single characters are made into strings first, because the library stores a char as a
    // number. A list of two strings stays an array: only a list made wholly of name and value
    // pairs becomes an object.
    const nlohmann::json grammar = {
        {"separators", {std::string(1, kFieldSeparator), std::string(1, kAlsoSeparator)}},
        {"deleted", {std::string(1, kTab), std::string(1, kDoubleQuote)}},
        {"comment", kCommentMark},
        {"closer", kCloser},
        {"continuation", kContinuationMark},
        {"headerKeys", {kStartYearKey, kBgmKey}},
        {"titleKey", kTitleKey},
        {"title", Fields(kTitleRule)},
        {"sections", std::move(sections)},
    };
    // dump throws on a string that is not valid UTF-8, so the captions and names in the grammar
    // table have to be UTF-8.
    std::cout << grammar.dump(1, '\t') << '\n';
    return std::cout.good() ? 0 : 1;
}
