// The protocol's framing: each message is a header of "Name: value" lines, an empty line and a
// body of Content-Length bytes. After a header that says no usable length, the reader passes over
// the bytes up to the next "Content-Length:", where a sender starts its next header.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The bytes the messages come in: standard input, or bytes in memory for the tests.
class ByteInput {
public:
    virtual ~ByteInput() = default;
    // Waits for some bytes and fills up to size of them; 0 only at the end of the input.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Whether Read would return at once: bytes, or the end, are already there.
    virtual bool Waiting() = 0;
};

// Where the framed messages go; throws when they cannot be written.
class ByteOutput {
public:
    virtual ~ByteOutput() = default;
    virtual void Write(std::string_view bytes) = 0;
};

// The largest body taken; a longer one is answered as a fault and its bytes are passed over.
inline constexpr std::size_t kMaxBodySize = std::size_t{256} << 20;
// The largest header, its empty line included, however the reads cut it.
inline constexpr std::size_t kMaxHeaderSize = 8192;

// What the input holds next.
struct Frame {
    enum Kind {
        kMessage,  // body holds one message's bytes
        kFault,    // the framing is broken; fault says how, and the input goes on after it
        kEnd,      // the input has ended
    };
    Kind kind = kEnd;
    std::string body;
    std::string fault;
};

class MessageReader {
public:
    explicit MessageReader(ByteInput& input, std::size_t maxBodySize = kMaxBodySize);

    // The next frame, waiting for its bytes as long as it takes.
    Frame Next();
    // Takes in the bytes already waiting, without waiting for more: whether Next would return
    // at once.
    bool FrameWaiting();
    // The same, or whether part of a frame has come, the rest of which is on its way: a message
    // larger than a pipe holds comes in many reads.
    bool MessageComing();

private:
    enum class State { kHeader, kBody, kPassOver, kFindHeader, kEnded };

    // Moves buffered bytes on by the state; true when a frame is ready.
    bool Advance();
    void Fill();
    void EndOfHeader();
    // After a header that cannot be used: the next header starts at the next "Content-Length:",
    // within the bytes of that header or after them.
    void FindHeader();
    // Takes the next byte of a search for "Content-Length:"; true when it ends the name.
    bool EndsLengthName(char c);
    void Ready(Frame::Kind kind, std::string text);

    ByteInput& input;
    std::size_t maxBodySize;
    std::vector<char> buffer;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool inputEnded = false;
    State state = State::kHeader;
    std::string header;
    std::string body;
    std::size_t bodyLength = 0;
    std::size_t bodyFilled = 0;  // the bytes of body read so far
    std::size_t passOver = 0;
    std::size_t lengthNameMatched = 0;  // the bytes of "Content-Length:" found so far
    bool hasReady = false;
    Frame ready;
};

// A message body with its header, as written to the output.
std::string FrameMessage(std::string_view body);

// Receives a text piece by piece, in order; a piece is valid only during the call.
using TextPieces = std::function<void(std::string_view piece)>;
// Hands a text to write in pieces, the same bytes each time it is called.
using TextWriter = std::function<void(const TextPieces& write)>;

// The whole text that writeText writes.
std::string TextOf(const TextWriter& writeText);

// The body of a message that a writer makes in pieces: counted first, for its header, then made
// again as it is written, so that a long body is never held whole.
class PiecedBody {
public:
    // Counts the body, before anything is written: throws what writeBody throws.
    explicit PiecedBody(TextWriter writeBody);
    // A body whose size is known without making it.
    PiecedBody(TextWriter writeBody, std::size_t size)
        : writeBody(std::move(writeBody)), size(size) {}
    PiecedBody(const PiecedBody&) = delete;
    PiecedBody& operator=(const PiecedBody&) = delete;

    std::size_t Size() const { return size; }
    // Writes the framed message to output: a short one in one write, as FrameMessage's, a longer
    // one in pieces of about a MiB. Throws what output throws, and std::logic_error where the
    // body made again is not of the size counted: either leaves the output broken.
    void Write(ByteOutput& output) const;

private:
    TextWriter writeBody;
    std::size_t size = 0;
};
