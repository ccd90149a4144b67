// Message bodies parsed with their long strings taken out beforehand give what the JSON
// library's own parser gives.
#include <gtest/gtest.h>

#include <string>

#include "lsp/message_json.h"

namespace {

using Json = nlohmann::json;

TEST(LspMessageJsonTest, LongStringsComeBackWhereTheyWere) {
    const std::string longText(3000, 'a');
    const std::string escapes =
        longText + "\\r\\n\\t\\\"\\\\\\/\\b\\f\\u3042\\ud83d\\ude00」" + longText;
    const std::string bodies[] = {
        R"({"id":1,"method":"x","params":{"text":")" + escapes + R"(","b":"short"}})",
        R"(["short",")" + longText + R"(", {")" + longText + R"(" : ")" + escapes + R"("}, 2, ")" +
            longText + R"(" ])",
        "\"" + longText + "\"",
        "{\"text\": \"" + longText + "\\\"\"}",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 40));
        EXPECT_EQ(ParseMessage(body).value, Json::parse(body));
    }
}

// The check shows such a byte where it is, as a character that Shift_JIS cannot hold.
TEST(LspMessageJsonTest, ALongStringKeepsAByteThatIsNoUtf8) {
    const std::string text = std::string(3000, 'a') + "\xFF";
    EXPECT_EQ(ParseMessage("[\"" + text + "\"]").value[0], text);
}

// As an editor sends the bytes of a text it could not decode: JSON allows no such byte.
TEST(LspMessageJsonTest, AByteThatIsNoUtf8InAShortStringIsTakenAsU_FFFD) {
    EXPECT_EQ(ParseMessage("{\"short\":\"a\xFF\xE3\x81" "b\"}").value,
              Json::parse("{\"short\":\"a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b\"}"));
    EXPECT_TRUE(ParseMessage("{\"short\":\xFF}").value.is_discarded());
}

// A client may pass on half of a surrogate pair, which the library's parser refuses: it is taken
// as U+FFFD wherever it is, and a pair stays what it was.
TEST(LspMessageJsonTest, ALoneSurrogateEscapeIsTakenAsU_FFFD) {
    struct Case {
        const char* name;
        const char* escaped;  // as the client sends it
        const char* as;       // what it is taken as, in escapes the library takes
    };
    const Case kCases[] = {
        {"a high surrogate alone", R"(a\ud800b)", R"(a\ufffdb)"},
        {"a low surrogate alone", R"(a\udfffb)", R"(a\ufffdb)"},
        {"in upper case", R"(\uDBFF\uDC00\uDC00)", R"(\udbff\udc00\ufffd)"},
        {"a high surrogate at the end", R"(a\ud800)", R"(a\ufffd)"},
        {"a low surrogate at the start", R"(\udc00a)", R"(\ufffda)"},
        {"a low surrogate before a high one", R"(\udc00\ud800)", R"(\ufffd\ufffd)"},
        {"a high surrogate before another character's escape", R"(\ud800\u0041)", R"(\ufffdA)"},
        {"a high surrogate before another escape", R"(\ud800\n)", R"(\ufffd\n)"},
        {"a high surrogate before a pair", R"(\ud800\ud83d\ude00)", R"(\ufffd\ud83d\ude00)"},
        {"a high surrogate before an escaped quote", R"(\ud800\")", R"(\ufffd\")"},
        {"a pair", R"(\ud83d\ude00)", R"(\ud83d\ude00)"},
    };
    const std::string longText(3000, 'a');
    // In a key, a short string, and at the end, in the middle and at the start of long ones.
    const auto body = [&](const std::string& text) {
        return R"({"k)" + text + R"(": [")" + text + R"(", ")" + longText + text + R"(", ")" +
               longText + text + longText + R"("], "text": ")" + text + longText + R"("})";
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Json parsed = ParseMessage(body(c.escaped)).value;
        EXPECT_EQ(parsed, Json::parse(body(c.as)));
    }
    EXPECT_EQ(ParseMessage(R"(["\ud800"])").value[0], "\xEF\xBF\xBD");
}

TEST(LspMessageJsonTest, BodiesThatAreNoJsonAreRefused) {
    const std::string tails[] = {
        R"(\x"})", R"(\u12"})", R"(\ud800\u12"})", R"(\ud800\x"})", R"(\ud800)", R"(\ud800\)",
        "",        R"(\)",      R"(" "short"})",
    };
    for (const std::string& text : {std::string(), std::string(3000, 'a')}) {
        for (const std::string& tail : tails) {
            const std::string body = R"({"text":")" + text + tail;
            SCOPED_TRACE(body.substr(body.size() < 20 ? 0 : body.size() - 20));
            const MessageJson parsed = ParseMessage(body);
            EXPECT_TRUE(parsed.value.is_discarded());
            EXPECT_EQ(parsed.fault, "メッセージが UTF-8 の JSON として読めません。");
        }
    }
}

// The library copies, compares and writes a value a call per level: a body nested deeper than
// the limit is refused before the library parses it, counting the brackets outside strings only.
TEST(LspMessageJsonTest, NestingDeeperThanTheLimitIsRefused) {
    const auto arrays = [](std::size_t depth, const std::string& inside) {
        return std::string(depth, '[') + inside + std::string(depth, ']');
    };
    std::string objects;
    for (std::size_t depth = 0; depth <= kMaxMessageDepth; ++depth) objects = "{\"a\":" + objects;
    objects += "1" + std::string(kMaxMessageDepth + 1, '}');
    const std::string brackets = "\"[{\", \"" + std::string(3000, '[') + "\"";
    struct Case {
        const char* name;
        std::string body;
        bool refused;
    };
    const Case cases[] = {
        {"arrays as deep as the limit", arrays(kMaxMessageDepth, ""), false},
        {"arrays one deeper", arrays(kMaxMessageDepth + 1, ""), true},
        {"objects one deeper", objects, true},
        {"arrays 200,000 deep, never closed", std::string(200000, '['), true},
        {"brackets in a short and a long string", arrays(kMaxMessageDepth, brackets), false},
        {"brackets that close nothing before arrays one deeper",
         std::string(600, ']') + arrays(kMaxMessageDepth + 1, ""), true},
    };
    const std::string fault = "メッセージの配列とオブジェクトの入れ子が深すぎます（上限は " +
                              std::to_string(kMaxMessageDepth) + " 段）。";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageJson parsed = ParseMessage(c.body);
        if (c.refused) {
            EXPECT_TRUE(parsed.value.is_discarded());
            EXPECT_EQ(parsed.fault, fault);
        } else {
            EXPECT_EQ(parsed.value, Json::parse(c.body));
            EXPECT_EQ(parsed.fault, "");
        }
    }
}

}  // namespace
