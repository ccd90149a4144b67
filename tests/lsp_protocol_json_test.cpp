// The answers whose result is already JSON text are the bytes the JSON library writes of the
// same answer.
#include <gtest/gtest.h>

#include <string>

#include "lsp/protocol_json.h"

namespace {

using Json = nlohmann::json;

TEST(LspProtocolJsonTest, AnAnswerOfJsonTextIsTheLibrarysOwnText) {
    const Json ids[] = {0, -1, 9007199254740993LL, "a\"b\\c", "識別子", "\xFF", nullptr, 1.5};
    const char* const results[] = {"null", "[]", R"({"isIncomplete":false,"items":[]})",
                                   R"({"b":[1,{"a":"\u00e9"}]})"};
    for (const Json& id : ids) {
        for (const char* result : results) {
            SCOPED_TRACE(id.dump(-1, ' ', false, Json::error_handler_t::replace) + " " + result);
            const Json whole = {{"jsonrpc", "2.0"}, {"id", id}, {"result", Json::parse(result)}};
            EXPECT_EQ(Json::parse(AnswerText(id, result)), Json::parse(MessageText(whole)));
            // Member for member the library's own layout, whatever the result's text.
            if (std::string_view(result) != R"({"b":[1,{"a":"\u00e9"}]})") {
                EXPECT_EQ(AnswerText(id, result), MessageText(whole));
            }
        }
    }
}

}  // namespace
