// The outline, fields and ids that a check leaves for the editor's requests, made from what the
// reader recorded as it read each line.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/document_index.h"

namespace {

// A node as "name@first-last line", its children after it in brackets.
std::string NodeText(const DocumentIndex& index, std::uint32_t number) {
    // Children are held as numbers into `OutlineNodes()`, not as nodes, so each one is looked up
    // again from the index. The recursion ends because a node's children lie below it in the tree.
    const OutlineNode& node = index.OutlineNodes()[number];
    std::string text = std::string(index.Name(node)) + "@" + std::to_string(node.range.start) +
                       "-" + std::to_string(node.range.end);
    // A node without children has no brackets: "Doumei@1-3" therefore states that the section has
    // no rows.
    if (node.children.empty()) return text;
    text += "[";
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        if (i != 0) text += ", ";
        text += NodeText(index, node.children[i]);
    }
    return text + "]";
}

std::vector<std::string> OutlineOf(const DocumentIndex& index) {
    std::vector<std::string> outline;
    // Sections and header keys at the top level come out in the index's own order, which the tests
    // compare too.
    for (std::uint32_t root : index.OutlineRoots()) outline.push_back(NodeText(index, root));
    return outline;
}

// The diagnostics are dropped on purpose; these tests look at what the check leaves in `index`.
void Check(std::string_view text, DocumentIndex& index) { CheckDocument(text, {}, &index); }

TEST(DocumentIndexTest, TheOutlineHoldsTheRowsOfEveryTableAsTheReaderTookThem) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> outline;
    };
    const Case cases[] = {
        {"a \"}\" with a trailing space closes nothing; one indented with TABs closes",
         "Daimyou {\n\tD01, A\n} \n\t}\nD02, B\n",
         {"Daimyou@0-3[D01 A@1-1]"}},
        {"a line of two open sections is a row of each, and an opener a row of the open one",
         "Daimyou {\nTradingPartner {, x\nD01, A\n}\n",
         {"Daimyou@0-3[TradingPartner { x@1-1, D01 A@2-2]", "TradingPartner@1-3[D01 A@2-2]"}},
        {"continuation lines and the comments between them belong to their row",
         "Daimyou {\nD01, X, &+\n// note\n  more &+\nlast\nD02, Y\n}\n",
         {"Daimyou@0-6[D01 X@1-4, D02 Y@5-5]"}},
        {"inside TradingPort a line after \"&+\" is a row of its own, named by its castles",
         "TradingPort {\nP, S01 &+\nP, &+S02, ,S03\n}\n",
         {"TradingPort@0-3[S01@1-1, S02 S03@2-2]"}},
        {"Doumei rows are its lines of three fields whose keyword makes a row",
         "Doumei {\nD01, FUSEN, D02\nD01, FUSEN\nD01, ALLY, D02\nD03,SHINJUU ,D01\n}\n",
         {"Doumei@0-5[D01 FUSEN D02@1-1, D03 SHINJUU D01@4-4]"}},
        {"a row of a section opened in the opener line of Doumei, and rows while Doumei is open",
         "Daimyou {\nDoumei {,x\nD1,a\n}\n",
         {"Daimyou@0-3[Doumei { x@1-1, D1 a@2-2]", "Doumei@1-3"}},
        {"a section opened again is the same one",
         "Daimyou {\nD01, A\n}\nDaimyou {\nD02, B\n}\n",
         {"Daimyou@0-5[D01 A@1-1, D02 B@4-4]"}},
        {"an unreadable line is no row", "Daimyou {\nD01\nD02, B\n}\n", {"Daimyou@0-3[D02 B@2-2]"}},
        {"an opener in other letter case opens nothing", "daimyou {\nD01, A\n", {}},
        {"the header keys",
         "StartYear: 1560\nBGM: \"haru.mid\"\nBGM\n",
         {"StartYear 1560@0-0", "BGM haru.mid@1-1", "BGM@2-2"}},
        {"events with their sections, each once under its event",
         "Event01 {\n\tTitle: \"出陣\"\n\tCondition {\n\t\tC_A, 1, 2, 3, 4, V, 1\n\t}\n"
         "\tMessage {\n\t\t出陣せよ\n\t}\n\tCondition {\n\t\tC_B, 1, 2, 3, 4, W, 1\n\t}\n}\n"
         "Event02 {\nTitle, 後\nHappening {\nH_A, 1, 2, 3, 4, 5, 6, V, 2\n}\n}\n",
         {"Event01 出陣@0-10[Condition@2-10[C_A V@3-3, C_B W@9-9], Message@5-7[出陣せよ@6-6]]",
          "Event02 後@12-16[Happening@14-16[H_A V@15-15]]"}},
        {"rows before any Title are a section of the top level",
         "Message {\nM\n}\n",
         {"Message@0-2[M@1-1]"}},
        {"a row with no text to name it by is named by its line",
         "Daimyou {\n , \n}\n",
         {"Daimyou@0-2[2行目@1-1]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new index for each case, so no node of an earlier text can appear in the outline.
        DocumentIndex index;
        // Several of these texts, such as the header keys, have no daimyo row, so the check cannot
        // succeed on them. The outline is expected all the same.
        Check(c.text, index);
        EXPECT_EQ(OutlineOf(index), c.outline);
    }
}

// `FieldsAt` has two ways to match a column: against the field's text, or against the whole
// stretch between the separators around it. The cases probe both at their edges.
TEST(DocumentIndexTest, FieldsAreFoundByTheTextTheReaderCompares) {
    // "\"" and TAB are deleted before a line is cut, ":" cuts as "," does, and U+3000 is no
    // space: each moves the columns of what follows by its UTF-16 code units. Field 0 of a
    // TradingPort line names no castle and is not kept; its castles lose every "&+".
    const std::string text = "TradingPort {\nP,\"S0\t1\" : 　S02 ,S0&+3&+\n}\n";
    DocumentIndex index;
    Check(text, index);
    struct Case {
        std::uint32_t character;
        // When true, the blanks and quotes around the text count as the field too. Column 9, just
        // before the colon, finds S01 this way, and column 16 finds S02 although its text ended at
        // 15.
        bool cut;
        const char* id;  // nullptr: no field there
    };
    // Both ends of a text belong to it, as a cursor may stand right after the last character: 3
    // and 7 find S01, 2 and 8 do not. Column 1 finds nothing even with `cut`, because it lies in
    // field 0, which is not kept. Column 25 is past the end of the line.
    const Case cases[] = {
        {0, false, nullptr},  {1, true, nullptr},   {2, false, nullptr},  {3, false, "S01"},
        {7, false, "S01"},    {8, false, nullptr},  {9, true, "S01"},     {10, true, "　S02"},
        {11, false, "　S02"}, {15, false, "　S02"}, {16, false, nullptr}, {16, true, "　S02"},
        {17, false, "S03"},   {24, false, "S03"},   {25, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        const auto found = index.FieldsAt(1, c.character, c.cut);
        if (c.id == nullptr) {
            EXPECT_TRUE(found.empty());
        } else {
            // Stops here if nothing was found, since `found[0]` is read next.
            ASSERT_EQ(found.size(), 1U);
            // The key is the cleaned text, not the characters in the document: "S0", a TAB and "1"
            // give S01, and "S0&+3&+" gives S03. U+3000 stays part of its key.
            EXPECT_EQ(index.Text(found[0].key), c.id);
            EXPECT_EQ(found[0].table, IdTable::kShiro);
            EXPECT_EQ(found[0].role, FieldRole::kNames);
        }
    }
    EXPECT_TRUE(index.FieldsAt(5, 0, false).empty());
    EXPECT_TRUE(index.FieldsAt(UINT32_MAX, UINT32_MAX, true).empty());
}

TEST(DocumentIndexTest, TheRowsOfTheTablesDefineTheirIdsAndTheirFieldsNameOthers) {
    // The same id D01 is used for the daimyo and the castle, so the results can differ by table
    // and role but not by text.
    const std::string text =
        "Daimyou {\nD01, 甲\nD01, 乙 \n}\nShiro {\n"
        "D01, 城, X, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, NO, 0, 0, NO, 0, 0, D01\n}\n"
        "ShiroConnect {\nD01, D01, SEA\nD01, D01\n}\n";
    DocumentIndex index;
    Check(text, index);
    using Found = std::tuple<IdTable, std::string, std::uint32_t, bool>;
    std::vector<Found> found;
    for (const IdDefinition& definition : index.AllDefinitions()) {
        // The name is copied into a string so that the tuples compare by content; it is expected
        // without the space that follows 乙 in the text.
        found.emplace_back(definition.table, std::string(index.Text(definition.name)),
                           definition.line, definition.repeated);
        EXPECT_EQ(index.Text(definition.key), "D01");
    }
    // Repeats are counted within one table: the second daimyo D01 is marked, while the castle D01
    // is not, although two daimyo rows with that id stand before it.
    EXPECT_EQ(found, (std::vector<Found>{{IdTable::kDaimyou, "甲", 1, false},
                                         {IdTable::kDaimyou, "乙", 2, true},
                                         {IdTable::kShiro, "城", 5, false}}));
    // Of the same text, the castle's id defines a castle and its owner names a daimyo; each
    // route end names the castle, and the unreadable route is only there for completion.
    using Role = std::tuple<std::uint32_t, std::uint32_t, IdTable, FieldRole, bool>;
    std::vector<Role> roles;
    // Fields that hold no id, such as names, numbers and the SEA keyword, are not among the
    // entries, so each row contributes its ids alone.
    for (const IndexedField& field : index.Fields()) {
        roles.emplace_back(field.line, field.start, field.table, field.role, field.read);
    }
    EXPECT_EQ(roles, (std::vector<Role>{
                         {1, 0, IdTable::kDaimyou, FieldRole::kDefines, true},
                         {2, 0, IdTable::kDaimyou, FieldRole::kDefines, true},
                         {5, 0, IdTable::kShiro, FieldRole::kDefines, true},
                         {5, 61, IdTable::kDaimyou, FieldRole::kNames, true},
                         {8, 0, IdTable::kShiro, FieldRole::kNames, true},
                         {8, 5, IdTable::kShiro, FieldRole::kNames, true},
                         {9, 0, IdTable::kShiro, FieldRole::kNames, false},
                         {9, 5, IdTable::kShiro, FieldRole::kNames, false},
                     }));
}

TEST(DocumentIndexTest, ATextInTheWrongEncodingLeavesNothingToAnswerFrom) {
    DocumentIndex index;
    // The row has the two fields a daimyo needs, and its id is plain ASCII. One U+FFFD anywhere in
    // the text is still enough to leave out the whole outline and all fields, not just those of
    // its line.
    Check("Daimyou {\nD01, \xEF\xBF\xBD\n}\n", index);
    EXPECT_TRUE(index.OutlineRoots().empty());
    EXPECT_TRUE(index.Fields().empty());
}

}  // namespace
