// Helpers for the check tests: run one check on tables and take its section apart.
#include "tests/check_test_support.h"

#include <gtest/gtest.h>

#include <string_view>

std::vector<Section> SectionsOf(Check check, const ScenarioTables& tables) {
    ReportText report;
    check(tables, report);
    std::vector<std::string> lines;
    std::string_view text = report.text;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    // The report starts with a line break, so the first line is the empty text before it.
    std::vector<Section> sections;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            EXPECT_LT(i + 1, lines.size()) << "an empty line without a heading";
            if (i + 1 < lines.size()) sections.push_back({lines[i + 1], {}});
            ++i;
        } else if (sections.empty()) {
            ADD_FAILURE() << "a line before the first section: " << lines[i];
        } else {
            sections.back().lines.push_back(lines[i]);
        }
    }
    EXPECT_TRUE(!lines.empty() && lines[0].empty()) << "the section does not start a new line";
    return sections;
}

std::vector<std::string> SectionLines(Check check, const ScenarioTables& tables) {
    std::vector<Section> sections = SectionsOf(check, tables);
    EXPECT_EQ(sections.size(), 1u);
    return sections.empty() ? std::vector<std::string>{} : sections[0].lines;
}
