// The language server's framing: messages split over reads or sharing one, and every fault of a
// header or a body, after which the next message is still read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/message_framing.h"
#include "tests/lsp_test_support.h"

namespace {

// The frames of the input up to its end, faults written as "!fault".
std::vector<std::string> FramesOf(ScriptedInput& input, std::size_t maxBodySize = kMaxBodySize) {
    MessageReader reader(input, maxBodySize);
    std::vector<std::string> frames;
    for (Frame frame = reader.Next(); frame.kind != Frame::kEnd; frame = reader.Next()) {
        frames.push_back(frame.kind == Frame::kFault ? "!" + frame.fault : frame.body);
    }
    return frames;
}

TEST(LspFramingTest, MessagesAreTheSameHoweverTheReadsCutThem) {
    const std::string bytes = FrameMessage("{\"a\":1}") + "Content-length:  3 \r\n" +
                              "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[2]" +
                              FrameMessage("");
    const std::vector<std::string> expected = {"{\"a\":1}", "[2]", ""};
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, bytes.size()}) {
        SCOPED_TRACE(piece);
        ScriptedInput input(Pieces(bytes, piece));
        EXPECT_EQ(FramesOf(input), expected);
    }
}

// Each fault is reported once, and the frames after it are read, however the reads cut them.
TEST(LspFramingTest, AFaultIsReportedOnceAndTheNextMessagesAreRead) {
    const std::string next = FrameMessage("{}") + FrameMessage("[]");
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> frames;
    };
    std::vector<Case> cases = {
        {"a body beyond the limit, passed over",
         "Content-Length: 11\r\n\r\n0123456789A" + next,
         {"!メッセージが大きすぎます（11 バイト、上限は 10 バイト）。", "{}", "[]"}},
        {"a header without its body", "Content-Type: x\r\n\r\n" + next,
         {"!ヘッダーに Content-Length がありません。", "{}", "[]"}},
        {"a header found after other lines",
         "Content-Length: x\r\n\r\n[1]\r\nContent-Type: y\r\ncontent-LENGTH: 2\r\n\r\n{}",
         {"!ヘッダーの Content-Length が数ではありません。", "{}"}},
        {"two bad frames", "Content-Length: x\r\n\r\n[1]Content-Length: y\r\n\r\n[2]" + next,
         {"!ヘッダーの Content-Length が数ではありません。",
          "!ヘッダーの Content-Length が数ではありません。", "{}", "[]"}},
        {"a body cut short by the end",
         "Content-Length: 5\r\n\r\n{}",
         {"!メッセージの本文の途中で入力が終わりました。"}},
        {"a header cut short by the end",
         next + "Content-Len",
         {"{}", "[]", "!ヘッダーの途中で入力が終わりました。"}},
        {"a bad header at the end", next + "Content-Length: x\r\n\r\n[1]",
         {"{}", "[]", "!ヘッダーの Content-Length が数ではありません。"}},
        {"line ends between messages", "\r\n" + next + "\n\r\n" + next,
         {"{}", "[]", "{}", "[]"}},
    };
    for (const BadFrame& bad : BadFrames()) {
        cases.push_back({bad.name, bad.bytes + next, {"!" + bad.fault, "{}", "[]"}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t piece :
             {std::size_t{1}, std::size_t{3}, std::size_t{100}, c.bytes.size()}) {
            SCOPED_TRACE(piece);
            ScriptedInput input(Pieces(c.bytes, piece));
            EXPECT_EQ(FramesOf(input, 10), c.frames);
        }
    }
}

// The limit holds the header's bytes, its empty line included, whatever reads bring them.
TEST(LspFramingTest, TheHeaderLimitCountsTheHeadersBytesHoweverTheyArrive) {
    const auto header = [](std::size_t size) {
        const std::string start = "Content-Length: 2\r\nX: ";
        return start + std::string(size - start.size() - 4, 'x') + "\r\n\r\n{}";
    };
    const std::string tooLong =
        "!ヘッダーが長すぎます（上限は " + std::to_string(kMaxHeaderSize) + " バイト）。";
    for (std::size_t piece : {std::size_t{1}, std::size_t{100}, std::size_t{5000},
                              kMaxHeaderSize + 10}) {
        SCOPED_TRACE(piece);
        ScriptedInput atTheLimit(Pieces(header(kMaxHeaderSize) + FrameMessage("[]"), piece));
        EXPECT_EQ(FramesOf(atTheLimit), (std::vector<std::string>{"{}", "[]"}));
        ScriptedInput beyond(Pieces(header(kMaxHeaderSize + 1) + FrameMessage("[]"), piece));
        EXPECT_EQ(FramesOf(beyond), (std::vector<std::string>{tooLong, "[]"}));
    }
}

TEST(LspFramingTest, AFrameWaitsOnlyWhenItsBytesAreAllThere) {
    const std::string message = FrameMessage("{\"x\":2}");
    ScriptedInput input({message + message.substr(0, 5), ScriptedInput::kPause, message.substr(5)});
    MessageReader reader(input);
    EXPECT_TRUE(reader.FrameWaiting());
    EXPECT_EQ(reader.Next().body, "{\"x\":2}");
    // Half a message is there, the rest not yet.
    EXPECT_FALSE(reader.FrameWaiting());
    EXPECT_EQ(reader.Next().body, "{\"x\":2}");
    EXPECT_TRUE(reader.FrameWaiting());
    EXPECT_EQ(reader.Next().kind, Frame::kEnd);
}

}  // namespace
