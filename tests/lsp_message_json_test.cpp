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
        EXPECT_EQ(ParseMessage(body), Json::parse(body));
    }
}

// The check shows such a byte where it is, as a character that Shift_JIS cannot hold.
TEST(LspMessageJsonTest, ALongStringKeepsAByteThatIsNoUtf8) {
    const std::string text = std::string(3000, 'a') + "\xFF";
    EXPECT_EQ(ParseMessage("[\"" + text + "\"]")[0], text);
}

// As an editor sends the bytes of a text it could not decode: JSON allows no such byte.
TEST(LspMessageJsonTest, AByteThatIsNoUtf8InAShortStringIsTakenAsU_FFFD) {
    EXPECT_EQ(ParseMessage("{\"short\":\"a\xFF\xE3\x81" "b\"}"),
              Json::parse("{\"short\":\"a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b\"}"));
    EXPECT_TRUE(ParseMessage("{\"short\":\xFF}").is_discarded());
}

TEST(LspMessageJsonTest, BodiesThatAreNoJsonAreRefused) {
    const std::string longText(3000, 'a');
    const std::string bodies[] = {
        R"({"text":")" + longText + R"(\x"})",
        R"({"text":")" + longText + R"(\ud800"})",
        R"({"text":")" + longText + R"(\udc00\ud800"})",
        R"({"text":")" + longText + R"(\u12"})",
        R"({"text":")" + longText,
        R"({"text":")" + longText + R"(\)",
        R"({"text":")" + longText + R"(" "short"})",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(body.size() - 10));
        EXPECT_TRUE(ParseMessage(body).is_discarded());
    }
}

}  // namespace
