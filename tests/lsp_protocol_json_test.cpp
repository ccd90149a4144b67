// The answers whose result is already JSON text, and the large answers written as text directly,
// are the bytes the JSON library writes of the same answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/protocol_json.h"

namespace {

using Json = nlohmann::json;

// The library's own text of a value, as the server writes every message.
std::string Dumped(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(LspProtocolJsonTest, AnAnswerOfJsonTextIsTheLibrarysOwnText) {
    const Json ids[] = {0, -1, 9007199254740993LL, "a\"b\\c", "識別子", "\xFF", nullptr, 1.5};
    const char* const results[] = {"null", "[]", R"({"isIncomplete":false,"items":[]})",
                                   R"({"b":[1,{"a":"\u00e9"}]})"};
    for (const Json& id : ids) {
        for (const char* result : results) {
            SCOPED_TRACE(Dumped(id) + " " + result);
            const std::string answer = TextOf([&](const TextPieces& write) {
                WriteAnswer(id, [&](const TextPieces& inner) { inner(result); }, write);
            });
            const Json whole = {{"jsonrpc", "2.0"}, {"id", id}, {"result", Json::parse(result)}};
            EXPECT_EQ(Json::parse(answer), Json::parse(Dumped(whole)));
            // Member for member the library's own layout, whatever the result's text.
            if (std::string_view(result) != R"({"b":[1,{"a":"\u00e9"}]})") {
                EXPECT_EQ(answer, Dumped(whole));
            }
        }
    }
}

// A castle row of twenty fields with its id, name and owner D1.
std::string Castle(const std::string& id, const std::string& name) {
    return id + "," + name + ",X,5,3,0,0,0,0,0,0,0,0,NO,0,0,NO,0,0,D1\n";
}

// Rows of every table, events and their sections, enough that each answer is several pieces.
std::string ManyRows() {
    std::string text = "StartYear: 1560\nDaimyou {\n";
    for (int i = 0; i < 12000; ++i) {
        text += "D" + std::to_string(i) + ", 大名\\" + std::to_string(i) + "\x01\n";
    }
    text += "}\nShiro {\n";
    for (int i = 0; i < 12000; ++i) text += Castle("S" + std::to_string(i), "城" + std::to_string(i));
    text += "}\nBushou {\n";
    for (int i = 0; i < 3000; ++i) {
        text += "B" + std::to_string(i) + ",武将,0,0,0,0,0,0,0,0,0,0,1500,1550,KNOWN,0\n";
    }
    text += "}\n";
    for (int i = 0; i < 500; ++i) {
        text += "Event" + std::to_string(i) +
                " {\nTitle: \"春\"\nCondition {\nC, 1, 2, 3, 4, V, 1\n}\nMessage {\n文\n}\n}\n";
    }
    return text;
}

// What a writer of pieces hands on.
struct Written {
    std::string text;
    std::size_t pieces = 0;
    std::size_t largest = 0;
};

Written WrittenBy(const TextWriter& writeText) {
    Written written;
    writeText([&](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        written.text += piece;
        ++written.pieces;
        written.largest = std::max(written.largest, piece.size());
    });
    return written;
}

TEST(LspProtocolJsonTest, TheLargeAnswersWrittenDirectlyAreTheLibrarysTextOfTheirTrees) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t longName = 0;  // a name longer than a piece, which a piece then holds
    };
    const std::string longName(3 << 20, 'x');
    const Case cases[] = {
        {"an empty text: no symbols, no items, no places", ""},
        {"a name longer than a piece, whole in the completion (the outline cuts its names)",
         "Daimyou {\nD1, " + longName + "\nD2, b\n}\n", longName.size()},
        {"names with what JSON escapes, characters beyond the BMP, an id defined twice",
         "StartYear: 1560\nBGM: \"a\\\\b.mid\"\nDaimyou {\nD\\1, 甲\x01家\x1F\nD2, ｱｲｳ😀\n"
         "D\\1, 乙\n}\nShiro {\n" +
             Castle("S\\1", "城\x7F") + Castle("S2😀", "\\u0041") +
             "}\nShiroConnect {\nS\\1,S2😀,SEA\n}\n"},
        {"events nested with their sections, a section opened again, rows of two sections",
         "Event01 {\nTitle: \"春\\\"\nCondition {\nC, 1, 2, 3, 4, V, 1\n}\nMessage {\n文\n}\n"
         "Condition {\nC, 1, 2, 3, 4, W, 1\n}\n}\nEvent02 {\nHappening {\n}\n}\n"
         "Daimyou {\nDoumei {,x\nD1,a\n}\nMessage {\nM\n}\n"},
        {"many rows, so that each answer comes in several pieces", ManyRows()},
    };
    // A place's document as the editor names it, with what JSON escapes and a byte that is no
    // UTF-8, which becomes U+FFFD.
    const std::string uri = "file:///シナリオ/\"a\"\\b\x01\xFF😀.snr";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentIndex index;
        CheckDocument(c.text, {}, &index);
        std::vector<const IndexedField*> places;
        for (const IndexedField& field : index.Fields()) places.push_back(&field);

        std::vector<std::pair<Written, std::string>> answers;
        answers.emplace_back(
            WrittenBy([&](const TextPieces& write) { OutlineText(index).Write(write); }),
            Dumped(OutlineJson(index)));
        // The outline's size, counted without its text, is its text's.
        EXPECT_EQ(OutlineText(index).Size(), Dumped(OutlineJson(index)).size());
        for (IdTable table : {IdTable::kDaimyou, IdTable::kShiro, IdTable::kBushou}) {
            answers.emplace_back(WrittenBy([&](const TextPieces& write) {
                                     WriteCompletionJson(index, table, write);
                                 }),
                                 Dumped(CompletionJson(index, table)));
        }
        answers.emplace_back(
            WrittenBy([&](const TextPieces& write) { WriteLocationsJson(uri, places, write); }),
            Dumped(LocationsJson(uri, places)));
        for (std::size_t i = 0; i < answers.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "outline" : i == 4 ? "places" : "completion");
            const auto& [written, expected] = answers[i];
            const std::size_t differs = static_cast<std::size_t>(
                std::mismatch(written.text.begin(), written.text.end(), expected.begin(),
                              expected.end())
                    .first -
                written.text.begin());
            EXPECT_TRUE(written.text == expected)
                << "from byte " << differs << ": " << written.text.substr(differs, 200)
                << "\ninstead of: " << expected.substr(differs, 200);
            // Pieces of about a MiB: the one that passes it ends with the value that did.
            const std::size_t longest = (std::size_t{1} << 20) + 2 * c.longName + 4096;
            EXPECT_LT(written.largest, longest);
            EXPECT_GE(written.pieces, expected.size() / longest + 1);
        }
    }
}

}  // namespace
