// The language server over byte strings: the lifecycle and its error codes, the answers' ids,
// the documents and the diagnostics published for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lsp/message_json.h"
#include "lsp/message_loop.h"
#include "lsp/server.h"
#include "tests/lsp_test_support.h"

namespace {

using Json = nlohmann::json;

const Json kInitialize = {
    {"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", Json::object()}};
const Json kShutdown = {{"jsonrpc", "2.0"}, {"id", 99}, {"method", "shutdown"}};
const Json kExit = {{"jsonrpc", "2.0"}, {"method", "exit"}};

Json Request(Json id, std::string_view method) {
    return {
        {"jsonrpc", "2.0"}, {"id", std::move(id)}, {"method", method}, {"params", Json::object()}};
}

Json Notification(std::string_view method, Json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

Json Open(std::string_view uri, Json version, std::string_view text) {
    return Notification(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri}, {"languageId", "snr"}, {"version", std::move(version)}, {"text", text}}}});
}

// The one change has no range, which in the protocol makes its text the whole new text of the
// document.
Json Change(std::string_view uri, Json version, std::string_view text) {
    return Notification("textDocument/didChange",
                        {{"textDocument", {{"uri", uri}, {"version", std::move(version)}}},
                         {"contentChanges", Json::array({{{"text", text}}})}});
}

struct Session {
    std::vector<Json> messages;
    int status = -1;
};

// Serves the pieces of input, each piece one read, and parses what the server wrote.
Session Serve(std::vector<std::string> pieces) {
    ScriptedInput input(std::move(pieces));
    StringOutput output;
    std::ostringstream log;
    Session session;
    // With three arguments this is the server's own loop and not this function again. It runs
    // until exit or the end of the input, so the output is parsed once it is complete.
    session.status = Serve(input, output, log);
    session.messages = MessagesOf(output.written);
    return session;
}

std::string FramedAll(const std::vector<Json>& messages) {
    std::string bytes;
    for (const Json& message : messages) bytes += Framed(message);
    return bytes;
}

Json ErrorAnswer(const Json& id, int code) { return {{"id", id}, {"code", code}}; }

// The id and error code of each answer that is an error, in order.
std::vector<Json> Errors(const Session& session) {
    std::vector<Json> errors;
    for (const Json& message : session.messages) {
        if (message.contains("error")) {
            errors.push_back(ErrorAnswer(message["id"], message["error"]["code"]));
        }
    }
    return errors;
}

// The order decides the codes: a request before initialize is refused as not initialized, an
// unknown method between initialize and shutdown as not found, and even initialize after shutdown
// as invalid. Bytes that are no JSON, an array, and an id that is an object are answered under a
// null id, since no usable id can be taken from them.
TEST(LspServerTest, TheLifecycleAnswersEachRequestOnceWithItsId) {
    const Session session = Serve({
        FramedAll({Request(1, "textDocument/hover"), kInitialize, Request("s-1", "unknown/method"),
                   Request(2.5, "textDocument/formatting"), Notification("unknown/notification", {}),
                   Notification("$/setTrace", {}), Request(3, "$/cancelRequest"), kShutdown,
                   Request(4, "initialize")}),
        "Content-Length: 3\r\n\r\n{x}",
        FramedAll({Json::array({1}),
                   {{"jsonrpc", "2.0"}, {"id", Json::object()}, {"method", "x"}},
                   kExit}),
    });
    EXPECT_EQ(session.status, 0);
    const std::vector<Json> expected = {
        ErrorAnswer(1, kServerNotInitialized), ErrorAnswer("s-1", kMethodNotFound),
        ErrorAnswer(2.5, kMethodNotFound),     ErrorAnswer(3, kMethodNotFound),
        ErrorAnswer(4, kInvalidRequest),       ErrorAnswer(nullptr, kParseError),
        ErrorAnswer(nullptr, kInvalidRequest), ErrorAnswer(nullptr, kInvalidRequest),
    };
    EXPECT_EQ(Errors(session), expected);
    ASSERT_EQ(session.messages.size(), expected.size() + 2);
    EXPECT_EQ(session.messages[1]["id"], 0);
    // The error for id 1 is message 0, so initialize's result is message 1. In the protocol, 2
    // stands for incremental changes.
    EXPECT_EQ(session.messages[1]["result"]["capabilities"]["textDocumentSync"]["change"], 2);
    EXPECT_EQ(session.messages[5], (Json{{"jsonrpc", "2.0"}, {"id", 99}, {"result", nullptr}}));
}

// Ids are JSON-RPC's numbers, strings and null; any other is refused before it is copied, and
// no message nested deeper than the limit reaches the JSON library.
TEST(LspServerTest, OnlyNumbersStringsAndNullAreIdsAndNoMessageNestsTooDeep) {
    const auto request = [](const std::string& id, const std::string& params) {
        return FrameMessage(R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"no/such","params":)" +
                            params + "}");
    };
    // The message itself is the first level.
    const auto nested = [](std::size_t levels) {
        // nested(3) is "[[]]": two levels, which the message around them makes three. Levels must
        // be at least 2: 1 leaves no value at all, and 0 would wrap around.
        return std::string(levels - 1, '[') + std::string(levels - 1, ']');
    };
    // The message has two levels, itself and the params' array. A count that took brackets inside
    // strings for levels would find over 3000.
    const std::string brackets = "\"[{\", \"" + std::string(3000, '[') + "\"";
    struct Case {
        const char* name;
        std::string bytes;
        Json answer;
    };
    // A null id is answered like any other, with method not found, while a refused id also gives a
    // null id but another code. Past the depth limit the id sent is not given back either: params
    // one deeper are answered with null, not 9.
    const Case cases[] = {
        {"a number", request("7", "{}"), ErrorAnswer(7, kMethodNotFound)},
        {"a string", request("\"s\"", "{}"), ErrorAnswer("s", kMethodNotFound)},
        {"null", request("null", "{}"), ErrorAnswer(nullptr, kMethodNotFound)},
        {"an array", request("[1]", "{}"), ErrorAnswer(nullptr, kInvalidRequest)},
        {"true", request("true", "{}"), ErrorAnswer(nullptr, kInvalidRequest)},
        {"an array 200,000 deep", request(nested(200000), "{}"), ErrorAnswer(nullptr, kParseError)},
        {"params as deep as the limit", request("8", nested(kMaxMessageDepth)),
         ErrorAnswer(8, kMethodNotFound)},
        {"params one deeper", request("9", nested(kMaxMessageDepth + 1)),
         ErrorAnswer(nullptr, kParseError)},
        {"params 200,000 deep", request("10", nested(200000)), ErrorAnswer(nullptr, kParseError)},
        {"brackets in strings", request("11", "[" + brackets + "]"),
         ErrorAnswer(11, kMethodNotFound)},
    };
    std::string bytes = Framed(kInitialize);
    std::vector<Json> expected;
    for (const Case& c : cases) {
        bytes += c.bytes;
        expected.push_back(c.answer);
    }
    const Session session = Serve({bytes + FramedAll({kShutdown, kExit})});
    EXPECT_EQ(session.status, 0);
    EXPECT_EQ(Errors(session), expected);
}

TEST(LspServerTest, TheExitStatusSaysWhetherShutdownCame) {
    struct Case {
        const char* name;
        std::vector<Json> messages;
        int status;
    };
    // The end of the input counts as an exit: the status is 0 when shutdown came before it and 1
    // otherwise.
    const Case cases[] = {
        {"exit after shutdown", {kInitialize, kShutdown, kExit}, 0},
        {"exit without shutdown", {kInitialize, kExit}, 1},
        {"exit before initialize", {kExit}, 1},
        {"the end after shutdown", {kInitialize, kShutdown}, 0},
        {"the end without shutdown", {kInitialize}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Serve({FramedAll(c.messages)}).status, c.status);
    }
}

// The publishDiagnostics notifications of a session: uri, version (null when none) and how many
// diagnostics.
std::vector<Json> Published(const Session& session) {
    std::vector<Json> published;
    for (const Json& message : session.messages) {
        if (message.value("method", "") != "textDocument/publishDiagnostics") continue;
        const Json& params = message["params"];
        published.push_back(
            {params["uri"], params.value("version", Json()), params["diagnostics"].size()});
    }
    return published;
}

// Every section's failure or finding is in the diagnostics' own tests; here one finding serves.
constexpr std::string_view kNoCastle =
    "StartYear: 1560\nDaimyou {\n\tD01, 甲家, B01, S01, 1\n\tD02, 乙家, B01, S01, 1\n}\nShiro {\n"
    "\tS01, 一城, HIRAJIRO, 5, 5, 100, 100, 1000, 1000, 10, 10, 1, 1,NO, 0, 0,NO, 0, 0, D02\n}\n"
    "ShiroConnect {\n\tS01, S01, LAND, 1\n}\nBushou {\n"
    "\tB01, 甲, D01, S01, 50, 50, 50, 50, DAIMYOU, 100, 1000, 100, 1530, 1580, FIXED, 0, 1\n}\n";

// A pause is a point where no input is waiting, at which the server checks what has changed. The
// second batch changes a.snr three times, yet just version 4 is checked, and before b.snr, since
// a.snr was the first of the two to change.
TEST(LspServerTest, OnlyTheNewestTextOfWaitingChangesIsChecked) {
    const Session session = Serve({
        FramedAll({kInitialize, Open("file:///a.snr", 1, kNoCastle)}),
        ScriptedInput::kPause,
        FramedAll({Change("file:///a.snr", 2, ""), Open("file:///b.snr", 1, ""),
                   Change("file:///a.snr", 3, kNoCastle), Change("file:///a.snr", 4, "x")}),
        ScriptedInput::kPause,
        FramedAll(
            {Notification("textDocument/didClose", {{"textDocument", {{"uri", "file:///b.snr"}}}}),
             Change("file:///never-opened.snr", 1, ""), Open("file:///c.snr", 1, ""),
             Notification("textDocument/didClose", {{"textDocument", {{"uri", "file:///c.snr"}}}}),
             Open("file:///c.snr", 2, kNoCastle)}),
        ScriptedInput::kPause,
        FramedAll({Change("file:///a.snr", 5, kNoCastle), kShutdown, kExit}),
    });
    // The texts of versions 3 and 4 have one finding each, so the version, not the count, tells
    // which was checked. A close publishes an empty list without a version, which clears the
    // editor's marks. The first open of c.snr was closed before a pause, so its version 1 does not
    // appear.
    const std::vector<Json> expected = {
        {"file:///a.snr", 1, 1},
        {"file:///a.snr", 4, 1},  // "x" lacks the daimyo
        {"file:///b.snr", 1, 1},
        {"file:///b.snr", nullptr, 0},
        {"file:///never-opened.snr", nullptr, 1},
        // Opened again after its close: checked once, with the newest text.
        {"file:///c.snr", nullptr, 0},
        {"file:///c.snr", 2, 1},
        // Checked before shutdown is answered.
        {"file:///a.snr", 5, 1},
    };
    EXPECT_EQ(Published(session), expected);
    EXPECT_EQ(session.messages.back()["id"], 99);
}

TEST(LspServerTest, AChangeThatComesInManyReadsIsWaitedForBeforeACheck) {
    // The second change comes in two reads with nothing waiting between them, as a message
    // larger than a pipe does: the first change's text is never checked.
    const std::string changes =
        FramedAll({Change("file:///a.snr", 2, "x"), Change("file:///a.snr", 3, kNoCastle)});
    // The cut falls inside the second message's body, so the first read holds all of the first
    // change and an unfinished second. The pause after it must not start a check.
    const std::size_t half = changes.size() - 40;
    const Session session = Serve({
        FramedAll({kInitialize, Open("file:///a.snr", 1, kNoCastle)}),
        ScriptedInput::kPause,
        changes.substr(0, half),
        ScriptedInput::kPause,
        changes.substr(half),
        ScriptedInput::kPause,
        FramedAll({kShutdown, kExit}),
    });
    EXPECT_EQ(Published(session),
              (std::vector<Json>{{"file:///a.snr", 1, 1}, {"file:///a.snr", 3, 1}}));
}

TEST(LspServerTest, ARequestAfterAChangeIsAnsweredOnTheNewTextBeforeItsDiagnostics) {
    const Json hover = {{"jsonrpc", "2.0"},
                        {"id", 7},
                        {"method", "textDocument/hover"},
                        {"params",
                         {{"textDocument", {{"uri", "file:///a.snr"}}},
                          {"position", {{"line", 3}, {"character", 1}}}}}};
    const Session session = Serve({
        FramedAll({kInitialize, Open("file:///a.snr", 1, kNoCastle)}),
        ScriptedInput::kPause,
        FramedAll({Change("file:///a.snr", 2, "// one line more\n" + std::string(kNoCastle)),
                   hover, kShutdown, kExit}),
    });
    std::vector<std::string> order;
    for (const Json& message : session.messages) {
        if (message.value("method", "") == "textDocument/publishDiagnostics") {
            order.push_back("v" + message["params"]["version"].dump());
        } else if (message.contains("id") && message["id"] == 7) {
            order.push_back(message["result"]["contents"]["value"].get<std::string>());
        }
    }
    // The change and the request come in one read, so the check of version 2 is still waiting when
    // the request is answered.
    EXPECT_EQ(order, (std::vector<std::string>{"v1", "**大名** D01 甲家（4行目）", "v2"}));
}

TEST(LspServerTest, AnIndexStoppedByAMessageIsMadeWhenARequestNeedsIt) {
    StringOutput output;
    std::ostringstream log;
    Server server(output, log);
    std::string text;
    // The text has to be long enough that making the index asks at least once whether a message is
    // waiting.
    for (int i = 0; i < 5000; ++i) text += "// 注釈\n";
    text += kNoCastle;
    server.Receive(kInitialize.dump());
    server.Receive(Open("file:///a.snr", 1, text).dump());
    server.CheckWaiting();
    int asked = 0;
    // Says on the first call that a message is waiting. A count of 1 shows both that it was asked
    // and that it was not asked again after the stop.
    server.IndexWhileIdle([&] { return ++asked > 0; });
    EXPECT_EQ(asked, 1);
    output.written.clear();
    Json hover = {{"jsonrpc", "2.0"},
                  {"id", 1},
                  {"method", "textDocument/hover"},
                  {"params",
                   {{"textDocument", {{"uri", "file:///a.snr"}}},
                    {"position", {{"line", 5002}, {"character", 1}}}}}};
    server.Receive(hover.dump());
    const std::vector<Json> messages = MessagesOf(output.written);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0]["result"]["contents"]["value"], "**大名** D01 甲家（5003行目）");
}

TEST(LspServerTest, DocumentsBeforeInitializeAreDroppedAndBadParamsAreNoAnswers) {
    // Four opens or changes are dropped here: one before initialize, one without a text, one whose
    // uri is a number and one after shutdown. As notifications they get no error answer, so what
    // shows the drop is that a single publication is left.
    const Session session = Serve({FramedAll(
        {Open("file:///early.snr", 1, ""), kInitialize,
         Notification("textDocument/didOpen", {{"textDocument", {{"uri", "file:///a.snr"}}}}),
         Notification("textDocument/didChange", {{"textDocument", {{"uri", 5}}}}),
         Open("file:///a.snr", 1, ""), kShutdown, Open("file:///late.snr", 1, "")})});
    EXPECT_EQ(Published(session), (std::vector<Json>{{"file:///a.snr", 1, 1}}));
    EXPECT_TRUE(Errors(session).empty());
}

// A version is the protocol's integer, -2^31 to 2^31 - 1: any other drops its notification, as
// other bad params do, and is never published wrapped.
TEST(LspServerTest, AVersionBeyondTheProtocolsIntegerDropsItsNotification) {
    struct Case {
        const char* name;
        Json version;
        bool taken;
    };
    // The casts to 64 bits come before the arithmetic, which would overflow an int. Wrapped to 32
    // bits, one above the greatest would be the least and 2^64 - 1 would be -1, both of them valid
    // versions, so a check after the conversion would miss them.
    const Case cases[] = {
        {"the least", INT32_MIN, true},
        {"the greatest", INT32_MAX, true},
        {"one below the least", std::int64_t{INT32_MIN} - 1, false},
        {"one above the greatest", std::int64_t{INT32_MAX} + 1, false},
        {"2^63", std::uint64_t{1} << 63, false},
        {"2^64 - 1", UINT64_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a.snr tries the version in an open, b.snr in a change. All of it comes in one read, so
        // b.snr is checked once: with the tested version when the change is taken, else with the 1
        // of its open.
        const Session session = Serve({FramedAll({kInitialize, Open("file:///a.snr", c.version, ""),
                                                  Open("file:///b.snr", 1, ""),
                                                  Change("file:///b.snr", c.version, ""), kShutdown,
                                                  kExit})});
        const std::vector<Json> expected =
            c.taken ? std::vector<Json>{{"file:///a.snr", c.version, 1},
                                        {"file:///b.snr", c.version, 1}}
                    : std::vector<Json>{{"file:///b.snr", 1, 1}};
        EXPECT_EQ(Published(session), expected);
        EXPECT_TRUE(Errors(session).empty());
    }
}

// After each kind of bad frame the whole session is read and answered, however the reads cut it.
TEST(LspServerTest, ABadFrameIsAnsweredOnceAndEveryMessageAfterItIsRead) {
    // A request stands between the open and the change, so both versions are published even when
    // all comes in one read; changes with nothing between them would leave just the newest.
    const std::string session = FramedAll({
        kInitialize,
        Notification("initialized", Json::object()),
        Open("file:///a.snr", 1, kNoCastle),
        {{"jsonrpc", "2.0"},
         {"id", 1},
         {"method", "textDocument/documentSymbol"},
         {"params", {{"textDocument", {{"uri", "file:///a.snr"}}}}}},
        Change("file:///a.snr", 2, kNoCastle),
        Request(2, "no/such"),
        kShutdown,
        kExit,
    });
    // Each answer's id and error code, null for a result.
    const std::vector<Json> expected = {
        {nullptr, kParseError}, {0, nullptr}, {1, nullptr}, {2, kMethodNotFound}, {99, nullptr},
    };
    for (const BadFrame& bad : BadFrames()) {
        SCOPED_TRACE(bad.name);
        const std::string bytes = bad.bytes + session;
        // Reads of one byte cut at every place, inside headers and bodies; 7 and 100 cut at uneven
        // places, and the last size gives it all in one read.
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100}, bytes.size()}) {
            SCOPED_TRACE(piece);
            const Session served = Serve(Pieces(bytes, piece));
            std::vector<Json> answers;
            for (const Json& message : served.messages) {
                if (message.contains("method")) continue;
                answers.push_back({message["id"], message.contains("error")
                                                      ? message["error"]["code"]
                                                      : Json()});
            }
            EXPECT_EQ(answers, expected);
            EXPECT_EQ(Published(served),
                      (std::vector<Json>{{"file:///a.snr", 1, 1}, {"file:///a.snr", 2, 1}}));
            EXPECT_EQ(served.status, 0);
        }
    }
}

// Takes the bytes written up to its room, then fails as a pipe whose reader has gone does.
class BreakingOutput : public ByteOutput {
public:
    explicit BreakingOutput(std::size_t room) : room(room) {}
    void Write(std::string_view bytes) override {
        // Counted before the throw, so a caller that goes on writing after the failure is seen.
        if (broken) ++writesAfter;
        if (broken || bytes.size() > room) {
            broken = true;
            // Keeps the part that fits, as a pipe may take some of a write before it fails. With
            // the room then 0, later writes add nothing.
            written += bytes.substr(0, room);
            room = 0;
            throw std::runtime_error("the reader has gone");
        }
        written += bytes;
        room -= bytes.size();
    }
    std::string written;
    bool broken = false;
    std::size_t writesAfter = 0;  // tried once broken

private:
    std::size_t room;
};

// An output that breaks in the middle of a long answer, written in pieces, ends the server: it
// writes nothing more, answers no later request and exits with 1.
TEST(LspServerTest, AnOutputThatBreaksInTheMiddleOfAnAnswerEndsTheServer) {
    std::string text = "Daimyou {\n";
    for (int i = 0; i < 20000; ++i) text += "D" + std::to_string(i) + ", 大名の名前\n";
    text += "}\n";
    const std::string input = FramedAll(
        {kInitialize, Open("file:///a.snr", 1, text),
         {{"jsonrpc", "2.0"},
          {"id", 1},
          {"method", "textDocument/documentSymbol"},
          {"params", {{"textDocument", {{"uri", "file:///a.snr"}}}}}},
         Request(2, "no/such"), kShutdown, kExit});
    // A first run with an output that holds shows where the long answer starts; the second run, on
    // the same input, breaks at a place measured from there.
    ScriptedInput whole({input});
    StringOutput all;
    std::ostringstream log;
    ASSERT_EQ(Serve(whole, all, log), 0);
    // The first header after the answer to initialize is the outline's, since a request is
    // answered before the diagnostics of a waiting open. Were id 0 not found, the outer search
    // would start at npos and give npos, which the next line catches.
    const std::size_t answer = all.written.find("Content-Length", all.written.find("\"id\":0"));
    ASSERT_NE(answer, std::string::npos);
    ASSERT_GT(all.written.size() - answer, std::size_t{3} << 20) << "an answer of a few pieces";

    // The break comes in the answer's second piece.
    ScriptedInput same({input});
    // 3 << 19 is 1.5 MiB, and a piece is about 1 MiB.
    BreakingOutput output(answer + (std::size_t{3} << 19));
    // The input holds a shutdown and an exit, with which the same bytes gave 0 above.
    EXPECT_EQ(Serve(same, output, log), 1);
    EXPECT_TRUE(output.written == all.written.substr(0, output.written.size()));
    EXPECT_EQ(output.written.size(), answer + (std::size_t{3} << 19));
    // Not even an error answer or the answers to the later requests were tried.
    EXPECT_EQ(output.writesAfter, 0U);
    EXPECT_NE(log.str().find("the reader has gone"), std::string::npos) << log.str();
}

}  // namespace
