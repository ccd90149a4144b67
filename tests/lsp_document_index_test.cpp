// The sections, rows and fields that a check leaves for the editor's requests, where the reader's
// line rules decide what they are.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lsp/document_index.h"
#include "scenario/cp932_table_encoder.h"
#include "scenario/scenario_reader.h"

namespace {

// Each section's name with its rows' names and their lines.
using Outline = std::vector<std::pair<std::string, std::vector<std::string>>>;

Outline OutlineOf(const DocumentIndex& index) {
    Outline outline;
    for (const OutlineSection& section : index.Outline()) {
        std::vector<std::string> rows;
        for (const OutlineRow& row : section.rows) {
            rows.push_back(row.name + "@" + std::to_string(row.range.start) + "-" +
                           std::to_string(row.range.end));
        }
        outline.emplace_back(section.name, std::move(rows));
    }
    return outline;
}

TEST(DocumentIndexTest, SectionsAndRowsFollowTheReadersLineRules) {
    struct Case {
        const char* name;
        const char* text;
        Outline outline;
    };
    const Case cases[] = {
        {"a \"}\" with a trailing space closes nothing; one indented with TABs closes",
         "Daimyou {\n\tD01, A\n} \n\t}\nD02, B\n",
         {{"Daimyou", {"D01 A@1-1", "}@2-2"}}}},
        {"a second section opened without \"}\" takes the rows until one closes both, its opener a "
         "row of the first",
         "Daimyou {\nD01, A\nShiro {\nS01, C\n}\nS02, D\n",
         {{"Daimyou", {"D01 A@1-1", "Shiro {@2-2"}}, {"Shiro", {"S01 C@3-3"}}}},
        {"continuation lines and the comments between them belong to their row",
         "Bushou {\nB01, X, &+\n// note\n  more &+\nlast\nB02, Y\n}\n",
         {{"Bushou", {"B01 X@1-4", "B02 Y@5-5"}}}},
        {"inside TradingPort a line after \"&+\" is a row of its own",
         "TradingPort {\nP, S01 &+\nP, S02\n}\n",
         {{"TradingPort", {"P S01@1-1", "P S02@2-2"}}}},
        {"Doumei rows are its lines of three fields",
         "Doumei {\nD01, FUSEN, D02\nD01, FUSEN\n}\n",
         {{"Doumei", {"D01 FUSEN D02@1-1"}}}},
        {"an opener in other letter case opens nothing", "daimyou {\nD01, A\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentIndex index;
        index.Build(c.text, nullptr);
        EXPECT_EQ(OutlineOf(index), c.outline);
    }
}

TEST(DocumentIndexTest, FieldsAreFoundByTheirTrimmedTextWithoutTabsAndQuotes) {
    // "\"" and TAB are deleted before a line is cut, ":" cuts as "," does, and U+3000 is no
    // space: each moves the columns of what follows by its UTF-16 code units. Field 0 of a
    // TradingPort line names no castle and is not kept.
    const std::string text = "TradingPort {\nP,\"S0\t1\" : 　S02 ,S03&+\n}\n";
    DocumentIndex index;
    index.Build(text, nullptr);
    struct Case {
        std::uint32_t character;
        bool cut;
        const char* id;  // nullptr: no field there
    };
    const Case cases[] = {
        {0, false, nullptr},  {1, true, nullptr},   {2, false, nullptr},  {3, false, "S01"},
        {7, false, "S01"},    {8, false, nullptr},  {9, true, "S01"},     {10, true, "　S02"},
        {11, false, "　S02"}, {15, false, "　S02"}, {16, false, nullptr}, {16, true, "　S02"},
        {17, false, "S03"},   {22, false, "S03"},   {23, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        const IndexedField* field = index.FieldAt(1, c.character, c.cut);
        if (c.id == nullptr) {
            EXPECT_EQ(field, nullptr);
        } else {
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->id, c.id);
        }
    }
    EXPECT_EQ(index.FieldAt(5, 0, false), nullptr);
}

TEST(DocumentIndexTest, TheRowsOfTheTablesDefineTheirIdsAsTheEditorHoldsThem) {
    const std::string text =
        "Daimyou {\nD01, 甲\nD01, 乙\n}\nShiro {\n"
        "D01, 城, X, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, NO, 0, 0, NO, 0, 0, D01\n}\n";
    std::vector<UnencodableCharacter> unencodable;
    const std::string bytes = EncodeCp932ByTable(text, unencodable);
    MemorySource source(bytes);
    const TolerantRead read = ReadScenarioTolerantly(source);
    DocumentIndex index;
    index.Build(text, &read.tables);
    std::vector<std::tuple<IdTable, std::string, std::uint32_t, bool>> found;
    for (const IdDefinition* definition : index.Definitions("D01")) {
        found.emplace_back(definition->table, definition->name, definition->line,
                           definition->repeated);
    }
    EXPECT_EQ(found, (std::vector<std::tuple<IdTable, std::string, std::uint32_t, bool>>{
                         {IdTable::kDaimyou, "甲", 1, false},
                         {IdTable::kDaimyou, "乙", 2, true},
                         {IdTable::kShiro, "城", 5, false}}));
    // The castle's owner names a daimyo; its id field defines the castle.
    const IndexedField* owner = index.FieldAt(5, 62, false);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->names, IdTable::kDaimyou);
    EXPECT_FALSE(owner->defines);
    EXPECT_TRUE(index.FieldAt(5, 0, false)->defines);
}

}  // namespace
