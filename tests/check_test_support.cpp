// Helpers for the check tests: run one check, or the whole report, on tables and take its
// sections apart.
#include "tests/check_test_support.h"

#include <gtest/gtest.h>

#include <string_view>

#include "checks/check_order.h"

namespace {

// The lines of the report's text, which CR LF separate.
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    return lines;
}

// The sections of the lines from first on, each opened by an empty line and its heading.
std::vector<Section> SectionsFrom(const std::vector<std::string>& lines, std::size_t first) {
    std::vector<Section> sections;
    for (std::size_t i = first; i < lines.size(); ++i) {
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
    return sections;
}

}  // namespace

std::vector<Section> SectionsOf(Check check, const ScenarioTables& tables) {
    ReportText report;
    check(tables, report);
    const std::vector<std::string> lines = LinesOf(report.text);
    // The report starts with a line break, so the first line is the empty text before it.
    EXPECT_TRUE(lines[0].empty()) << "the section does not start a new line";
    return SectionsFrom(lines, 1);
}

std::vector<std::string> SectionLines(Check check, const ScenarioTables& tables) {
    std::vector<Section> sections = SectionsOf(check, tables);
    EXPECT_EQ(sections.size(), 1u);
    return sections.empty() ? std::vector<std::string>{} : sections[0].lines;
}

ReportSections::ReportSections(ScenarioTables tables) {
    if (tables.daimyouTable.empty()) tables.daimyouTable.push_back({"D0", "大名"});
    if (tables.shiroConnectTable.empty()) tables.shiroConnectTable.push_back({"S0", "S0", "LAND"});
    if (tables.bushouTable.empty()) tables.bushouTable.push_back({"B0", "武将"});
    ReportText report;
    BuildReport(tables, report);
    // The title block's three lines come first.
    sections = SectionsFrom(LinesOf(report.text), 3);
    EXPECT_EQ(sections.size(), kSections.size());
    sections.resize(kSections.size());
    for (std::size_t index = 0; index < kSections.size(); ++index) {
        EXPECT_EQ(sections[index].heading, kSections[index].heading);
    }
}

const std::vector<std::string>& ReportSections::operator[](SectionId id) const {
    return sections[static_cast<std::size_t>(SectionOf(id).number - 1)].lines;
}
