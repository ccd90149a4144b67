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

TEST(LspFramingTest, AFaultIsReportedAndTheNextMessageIsRead) {
    const std::string next = FrameMessage("{}");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"no Content-Length",
         "Content-Type: x\r\n\r\n" + next,
         {"!ヘッダーに Content-Length がありません。", "{}"}},
        {"a length that is no number",
         "Content-Length: 1x\r\n\r\n" + next,
         {"!ヘッダーの Content-Length が数ではありません。", "{}"}},
        {"a length beyond 64 bits",
         "Content-Length: 99999999999999999999999\r\n\r\n" + next,
         {"!ヘッダーの Content-Length が数ではありません。", "{}"}},
        {"a body beyond the limit, passed over",
         "Content-Length: 11\r\n\r\n0123456789A" + next,
         {"!メッセージが大きすぎます（11 バイト、上限は 10 バイト）。", "{}"}},
        {"a header beyond the limit",
         std::string(kMaxHeaderSize + 10, 'x') + "\r\n\r\n" + next,
         {"!ヘッダーが長すぎます。", "{}"}},
        {"a body cut short by the end",
         "Content-Length: 5\r\n\r\n{}",
         {"!メッセージの本文の途中で入力が終わりました。"}},
        {"a header cut short by the end",
         next + "Content-Len",
         {"{}", "!ヘッダーの途中で入力が終わりました。"}},
        {"line ends between messages", "\r\n" + next + "\n\r\n" + next, {"{}", "{}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInput input(Pieces(c.bytes, 3));
        EXPECT_EQ(FramesOf(input, 10), c.frames);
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
