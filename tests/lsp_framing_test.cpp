// The language server's framing: messages split over reads or sharing one, every fault of a
// header or a body, after which the next message is still read, and bodies written in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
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

// Keeps each write apart.
class WritesOutput : public ByteOutput {
public:
    void Write(std::string_view bytes) override { writes.emplace_back(bytes); }
    std::string Written() const {
        std::string all;
        for (const std::string& write : writes) all += write;
        return all;
    }
    std::vector<std::string> writes;
};

// A body made in pieces goes out as the whole body framed: a short one in one write, a longer
// one in writes of a MiB or so, a piece longer than that in a write of its own.
TEST(LspFramingTest, ABodyWrittenInPiecesIsFramedAsTheWholeBody) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    struct Case {
        const char* name;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {"no body", {}},
        {"one short piece", {7}},
        {"empty pieces among short ones", {0, 3, 0, 5, 0}},
        {"short pieces past a MiB", std::vector<std::size_t>(3000, 1000)},
        {"pieces of a MiB and more among short ones", {10, 3 * kMiB, 5, kMiB + 1, 1, kMiB - 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> pieces;
        std::size_t longest = kMiB;
        for (std::size_t size : c.pieces) {
            pieces.emplace_back(size, static_cast<char>('a' + pieces.size() % 26));
            longest = std::max(longest, size);
        }
        std::string whole;
        for (const std::string& piece : pieces) whole += piece;
        const TextWriter writeBody = [&](const TextPieces& write) {
            for (const std::string& piece : pieces) write(piece);
        };
        const PiecedBody body(writeBody);
        EXPECT_EQ(body.Size(), whole.size());
        WritesOutput output;
        body.Write(output);
        EXPECT_TRUE(output.Written() == FrameMessage(whole));
        for (const std::string& write : output.writes) EXPECT_LE(write.size(), longest);
        if (FrameMessage(whole).size() <= kMiB) {
            EXPECT_EQ(output.writes.size(), 1U);
        }
    }
}

// A writer that makes another body the second time leaves a frame that no reader can take: an
// error, and never a byte beyond the length the header gave.
TEST(LspFramingTest, ABodyMadeAgainOfAnotherSizeIsAnError) {
    for (const int change : {+1, -1}) {
        SCOPED_TRACE(change);
        int made = 0;
        const TextWriter writeBody = [&](const TextPieces& write) {
            write(std::string(made++ == 0 || change < 0 ? 100 : 101, 'x'));
            if (made == 1 || change > 0) write("end");
        };
        const PiecedBody body(writeBody);
        WritesOutput output;
        EXPECT_THROW(body.Write(output), std::logic_error);
        EXPECT_LE(output.Written().size(), FrameMessage(std::string(103, 'x')).size());
    }
}

}  // namespace
