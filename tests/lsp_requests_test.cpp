// The editor's requests answer as the checks read the text: an id keeps the "&+" that the
// castle rule keeps and loses the ones TradingPort drops, every row of a table is in the outline,
// and the events are there with their sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/lsp_test_support.h"

namespace {

using Json = nlohmann::json;

// A castle row of twenty fields with its id, name and owner.
std::string Castle(std::string_view id, std::string_view name) {
    // The row ends without a line break, so a caller adds one before the next row or the closing
    // brace. Its owner is fixed to D1, which the texts using it define in Daimyou.
    return std::string(id) + "," + std::string(name) +
           ",X,5,3,0,0,0,0,0,0,0,0,NO,0,0,NO,0,0,D1";
}

// Appended last in a text, so that it moves none of the lines the requests point at.
const std::string kGenerals = "Bushou {\nB1,x,0,0,0,0,0,0,0,0,0,0,1500,1550,KNOWN,0\n}\n";

// Line and character count from 0, as the protocol has it. An outline request covers the whole
// document, so its place has no meaning.
struct Request {
    std::string method;
    std::uint32_t line;
    std::uint32_t character;
};

// The result of each request on text, opened in a session of its own, and the diagnostics
// published for it.
struct Answers {
    Json diagnostics;
    std::vector<Json> results;
};

// Opens the text before it asks, and asks in the order given, so results[i] belongs to
// requests[i]. With no requests just the diagnostics are filled.
Answers Ask(const std::string& text, const std::vector<Request>& requests) {
    ServerSession session;
    const std::string uri = "file:///case.snr";
    Answers answers;
    answers.diagnostics = session.Open(uri, text);
    for (const Request& request : requests) {
        answers.results.push_back(session.Request(
            "textDocument/" + request.method,
            {{"textDocument", {{"uri", uri}}},
             {"position", {{"line", request.line}, {"character", request.character}}},
             {"context", {{"includeDeclaration", true}}}}));
    }
    return answers;
}

Json Range(std::uint32_t line, std::uint32_t start, std::uint32_t end) {
    return {{"start", {{"line", line}, {"character", start}}},
            {"end", {{"line", line}, {"character", end}}}};
}

Json Place(std::uint32_t line, std::uint32_t start, std::uint32_t end) {
    return {{"uri", "file:///case.snr"}, {"range", Range(line, start, end)}};
}

Json Hover(std::string_view text, Json range) {
    return {{"contents", {{"kind", "markdown"}, {"value", text}}}, {"range", std::move(range)}};
}

// The names of the outline's nodes, each with its children's after it.
Json Names(const Json& symbols) {
    // A node's children come as an array right after its name: a Daimyou table of two rows gives
    // "Daimyou", ["Doumei { x", "D1 a"].
    Json names = Json::array();
    for (const Json& symbol : symbols) {
        names.push_back(symbol["name"]);
        // A node without children, or with an empty list of them, adds its name alone.
        if (symbol.contains("children") && !symbol["children"].empty()) {
            names.push_back(Names(symbol["children"]));
        }
    }
    return names;
}

TEST(LspRequestsTest, TheAnswersFollowTheChecksReading) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Request> requests;
        std::vector<Json> results;
    };
    const Case cases[] = {
        {"a castle id ending in \"&+\" keeps it: the route end S1 names no castle",
         "Daimyou {\nD1,a\n}\nShiro {\n" + Castle("S1&+", "b") +
             "\n}\nShiroConnect {\nS1,S1,SEA\n}\n" + kGenerals,
         {{"hover", 7, 0}, {"definition", 7, 3}, {"completion", 7, 3}, {"hover", 4, 1}},
         {Hover("S1 を定義する城の行はありません。", Range(7, 0, 2)),
          nullptr,
          {{"isIncomplete", false},
           {"items", Json::array({{{"label", "S1&+"},
                                   {"kind", 18},
                                   {"detail", "b"},
                                   {"labelDetails", {{"detail", " b"}}}}})}},
          Hover("**城** S1&\\+ b（5行目）", Range(4, 0, 4))}},
        {"TradingPort removes every \"&+\": &+S2 names the castle S2",
         "Daimyou {\nD1,a\n}\nShiro {\n" + Castle("S2", "c") +
             "\n}\nShiroConnect {\nS2,S2,SEA\n}\nTradingPort {\nP1,&+S2\n}\n" + kGenerals,
         {{"hover", 10, 4}, {"references", 4, 0}, {"definition", 10, 3}},
         {Hover("**城** S2 c（5行目）", Range(10, 3, 7)),
          Json::array({Place(4, 0, 2), Place(7, 0, 2), Place(7, 3, 5), Place(10, 3, 7)}),
          Json::array({Place(4, 0, 2)})}},
        {"a Daimyou row in the opener of Doumei and while Doumei is open, of two fields",
         "Daimyou {\nDoumei {,x\nD1,a\n}\n",
         {{"documentSymbol", 0, 0}},
         {Json::array({"Daimyou", Json::array({"Doumei { x", "D1 a"}), "Doumei"})}},
        {"the events with their Title and sections",
         "Event01 {\nTitle: \"春\"\nCondition {\nC, 1, 2, 3, 4, V, 1\n}\nMessage {\n文\n}\n"
         "Happening {\nH, 1, 2, 3, 4, 5, 6, V, 2\n}\n}\n",
         {{"documentSymbol", 0, 0}},
         {Json::array({"Event01 春", Json::array({"Condition", Json::array({"C V"}), "Message",
                                                 Json::array({"文"}), "Happening",
                                                 Json::array({"H V"})})})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers = Ask(c.text, c.requests);
        // The loop reads both lists by the same index, so a difference in length has to stop the
        // test here.
        ASSERT_EQ(answers.results.size(), c.results.size());
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            SCOPED_TRACE(c.requests[i].method);
            const Json& got = c.requests[i].method == "documentSymbol"
                                  ? Names(answers.results[i])
                                  : answers.results[i];
            EXPECT_EQ(got, c.results[i]) << got.dump();
        }
    }
}

// The route S1,S1 does not serve the castle S1&+, so that castle is reported as having none, under
// the id with its "&+". S9 has a route under its own id.
TEST(LspRequestsTest, AFindingNamesTheIdAsTheCheckKeepsIt) {
    const Answers answers =
        Ask("Daimyou {\nD1,a\n}\nShiro {\n" + Castle("S1&+", "b") + "\n" + Castle("S9", "z") +
                "\n}\nShiroConnect {\nS1,S1,SEA\nS9,S9,SEA\n}\n" + kGenerals,
            {});
    std::vector<std::string> messages;
    for (const Json& diagnostic : answers.diagnostics) messages.push_back(diagnostic["message"]);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "[7] 経路が設定されていない城: S1&+ b"),
              messages.end())
        << answers.diagnostics.dump();
}

// Lines and characters are the protocol's uinteger, 0 to 2^31 - 1: any of them is a place, past
// the text or not, and any other number invalid params.
TEST(LspRequestsTest, APositionAtTheEdgesIsAPlaceOrInvalidParams) {
    // One session serves every method and case, so a refused position must also leave the document
    // and the next request intact.
    ServerSession session;
    const std::string uri = "file:///case.snr";
    // The last line, 7, starts with a route end, on which every request has an answer.
    session.Open(uri, "Daimyou {\nD1,a\n}\nShiro {\n" + Castle("S1", "b") +
                          "\n}\nShiroConnect {\nS1,S1,SEA");
    // kAnswer is a result other than null, kNull a result that is null, and kInvalid an error in
    // place of a result.
    enum Outcome { kAnswer, kNull, kInvalid };
    struct Case {
        const char* name;
        std::int64_t line;
        std::int64_t character;
        Outcome outcome;
    };
    // Held in 64 bits, so that kTop + 1 is 2^31 and no signed overflow.
    constexpr std::int64_t kTop = INT32_MAX;
    constexpr std::int64_t k2To32 = std::int64_t{1} << 32;
    const Case cases[] = {
        {"the first line", 0, 0, kNull},
        {"the last line", 7, 0, kAnswer},
        {"one past the last line", 8, 0, kNull},
        {"line 2^31 - 1", kTop, 0, kNull},
        {"line 2^31", kTop + 1, 0, kInvalid},
        {"line 2^32 - 1", k2To32 - 1, 0, kInvalid},
        {"line 2^32", k2To32, 0, kInvalid},
        {"line -1", -1, 0, kInvalid},
        {"character 2^31 - 1", 7, kTop, kNull},
        {"character 2^31", 7, kTop + 1, kInvalid},
        {"character 2^32 - 1", 7, k2To32 - 1, kInvalid},
        {"character 2^32", 7, k2To32, kInvalid},
        {"character -1", 7, -1, kInvalid},
    };
    for (const char* method : {"definition", "hover", "references", "completion"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(method) + " at " + c.name);
            const Json result = session.Request(
                std::string("textDocument/") + method,
                {{"textDocument", {{"uri", uri}}},
                 {"position", {{"line", c.line}, {"character", c.character}}},
                 {"context", {{"includeDeclaration", true}}}});
            ASSERT_EQ(session.Last().size(), 1u);
            const Json& answer = session.Last().front();
            if (c.outcome == kInvalid) {
                // A missing error becomes null and fails the comparison; on a const Json, [] must
                // not be used with a key that is absent.
                EXPECT_EQ(answer.contains("error") ? answer["error"]["code"] : Json(),
                          kInvalidParams)
                    << answer.dump();
            } else {
                EXPECT_TRUE(answer.contains("result")) << answer.dump();
                EXPECT_EQ(result.is_null(), c.outcome == kNull) << answer.dump();
            }
        }
    }
}

}  // namespace
