// Reading and writing the protocol's framed messages.
#include "lsp/message_framing.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// Turns a stream of bytes into frames, and message bodies into framed bytes. A reader's public
// methods alternate two steps: Advance moves buffered bytes through a state machine until a frame
// is ready or the buffer is used up, and Fill makes one Read for more. A header that gives no
// usable length becomes a fault, after which the search for the next header sets in; the end of
// the input becomes kEnd. On the writing side a PiecedBody runs its writer again for the output
// and holds it to the size already announced in the header.
constexpr std::size_t kChunkSize = 1 << 16;
// The size of the pieces a body written in pieces goes out in.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLengthName = "content-length";

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsLengthName(std::string_view name) {
    if (name.size() != kLengthName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (Lower(name[i]) != kLengthName[i]) return false;
    }
    return true;
}

// What a header says about the body: its length, or why it says nothing usable.
struct HeaderLength {
    bool found = false;
    // Found but not valid is a Content-Length whose value cannot be used; EndOfHeader reports that
    // as a fault of its own.
    bool valid = false;
    unsigned long long length = 0;
};

// Expects the header without its closing empty line, so the last line has no "\r\n" and runs to
// the end. Lines without a colon or with another name are skipped; where the name is repeated, the
// last one decides.
HeaderLength LengthOfHeader(std::string_view header) {
    HeaderLength result;
    while (!header.empty()) {
        std::size_t lineEnd = header.find("\r\n");
        std::string_view line = header.substr(0, lineEnd);
        header.remove_prefix(lineEnd == std::string_view::npos ? header.size() : lineEnd + 2);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !IsLengthName(TrimSpaces(line.substr(0, colon)))) {
            continue;
        }
        std::string_view value = TrimSpaces(line.substr(colon + 1));
        result.found = true;
        auto [last, error] =
            std::from_chars(value.data(), value.data() + value.size(), result.length);
        // The number must fill the whole value: "12x" stops at the x and fails, as do an empty
        // value, a sign, and a number too large for the type.
        result.valid =
            !value.empty() && error == std::errc() && last == value.data() + value.size();
    }
    return result;
}

// The header of a body of size bytes, its empty line included.
std::string HeaderOf(std::size_t size) {
    return "Content-Length: " + std::to_string(size) + "\r\n\r\n";
}

}  // namespace

MessageReader::MessageReader(ByteInput& input, std::size_t maxBodySize)
    : input(input), maxBodySize(maxBodySize), buffer(kChunkSize) {}

Frame MessageReader::Next() {
    while (!Advance()) Fill();
    hasReady = false;
    // Leaves an empty frame behind, since Ready sets only one of body and fault and the other must
    // not keep an earlier frame's text.
    return std::exchange(ready, Frame{});
}

bool MessageReader::FrameWaiting() {
    while (!Advance()) {
        if (!inputEnded && !input.Waiting()) return false;
        Fill();
    }
    return true;
}

bool MessageReader::MessageComing() {
    if (FrameWaiting()) return true;
    // Bytes already taken out of the buffer still count: they show as a header begun or as a state
    // other than kHeader.
    return !inputEnded && (begin != end || state != State::kHeader || !header.empty());
}

void MessageReader::Fill() {
    if (inputEnded) return;
    if (begin == end) begin = end = 0;
    // Only with an empty buffer, as buffered bytes come earlier in the body. The read is limited
    // to what the body lacks, so it never takes bytes of the next frame.
    if (state == State::kBody && begin == end && bodyFilled < bodyLength) {
        // A long body is read straight into its place.
        const std::size_t count = input.Read(body.data() + bodyFilled, bodyLength - bodyFilled);
        bodyFilled += count;
        if (count == 0) inputEnded = true;
        return;
    }
    // Read must be asked for at least one byte: a count of 0 is taken for the end of the input.
    if (end == buffer.size()) {
        std::memmove(buffer.data(), buffer.data() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    std::size_t count = input.Read(buffer.data() + end, buffer.size() - end);
    if (count == 0) inputEnded = true;
    end += count;
}

void MessageReader::Ready(Frame::Kind kind, std::string text) {
    ready.kind = kind;
    if (kind == Frame::kMessage) {
        ready.body = std::move(text);
    } else {
        ready.fault = std::move(text);
    }
    hasReady = true;
}

// Called once header ends with the empty line. A length of 0 also goes through kBody, which
// completes without taking a byte.
void MessageReader::EndOfHeader() {
    const HeaderLength length =
        LengthOfHeader(std::string_view(header).substr(0, header.size() - kHeaderEnd.size()));
    if (!length.found) {
        Ready(Frame::kFault, "ヘッダーに Content-Length がありません。");
        return FindHeader();
    }
    if (!length.valid) {
        Ready(Frame::kFault, "ヘッダーの Content-Length が数ではありません。");
        return FindHeader();
    }
    header.clear();
    if (length.length > maxBodySize) {
        passOver = static_cast<std::size_t>(length.length);
        // Where size_t is the narrower type, a cut length would pass over too little, so the
        // largest value stands in for it.
        if (passOver != length.length) passOver = static_cast<std::size_t>(-1);
        state = State::kPassOver;
        Ready(Frame::kFault, "メッセージが大きすぎます（" + std::to_string(length.length) +
                                 " バイト、上限は " + std::to_string(maxBodySize) + " バイト）。");
    } else {
        bodyLength = static_cast<std::size_t>(length.length);
        bodyFilled = 0;
        body.assign(bodyLength, '\0');
        state = State::kBody;
    }
}

void MessageReader::FindHeader() {
    // The body after such a header has no known length. Senders begin a header with its
    // length, and a JSON body holds no line end outside its strings: the next "Content-Length:"
    // starts the next header. It may lie within this header's own bytes, as a header of LF line
    // ends runs on up to the "\r\n\r\n" of the next frame's.
    lengthNameMatched = 0;
    // Starts at 1 so that a header beginning with the name does not find itself again; each retry
    // thus drops at least one byte and the search ends.
    for (std::size_t i = 1; i < header.size(); ++i) {
        if (EndsLengthName(header[i])) {
            // i is at the colon, and name and colon are 15 bytes: with i = 20, 6 bytes go and the
            // header now begins with the name.
            header.erase(0, i + 1 - (kLengthName.size() + 1));
            state = State::kHeader;
            return;
        }
    }
    header.clear();
    // lengthNameMatched is kept, so a name cut off at the end of the header is completed by the
    // bytes that follow.
    state = State::kFindHeader;
}

bool MessageReader::EndsLengthName(char c) {
    const bool next = lengthNameMatched < kLengthName.size()
                          ? Lower(c) == kLengthName[lengthNameMatched]
                          : c == ':';
    if (next) {
        // Counts 1 to 14 are the letters of the name; the colon makes it 15 and ends the match.
        if (++lengthNameMatched <= kLengthName.size()) return false;
        lengthNameMatched = 0;
        return true;
    }
    // No later part of the name starts it again: only a byte that starts it starts a match.
    lengthNameMatched = Lower(c) == kLengthName.front() ? 1 : 0;
    return false;
}

// Returns false only when the buffer is used up and the input has not ended; after the end a call
// always makes a frame ready, which ends the loop in Next.
bool MessageReader::Advance() {
    while (!hasReady) {
        const char* bytes = buffer.data() + begin;
        const std::size_t available = end - begin;
        switch (state) {
            case State::kHeader: {
                // Line ends between messages belong to no header.
                std::size_t taken = 0;
                if (header.empty()) {
                    while (taken < available && (bytes[taken] == '\r' || bytes[taken] == '\n')) {
                        ++taken;
                    }
                }
                // Goes byte by byte to stop right after the empty line, leaving the body's bytes
                // in the buffer.
                while (taken < available && !header.ends_with(kHeaderEnd) &&
                       header.size() < kMaxHeaderSize) {
                    header += bytes[taken++];
                }
                begin += taken;
                // Tested before the size, so a header of exactly kMaxHeaderSize bytes that is
                // complete is still accepted.
                if (header.ends_with(kHeaderEnd)) {
                    EndOfHeader();
                } else if (header.size() == kMaxHeaderSize) {
                    Ready(Frame::kFault, "ヘッダーが長すぎます（上限は " +
                                             std::to_string(kMaxHeaderSize) + " バイト）。");
                    FindHeader();
                } else if (inputEnded) {
                    // An end between messages leads straight to kEnd; one within a header gives a
                    // fault first, and kEnd on the next call.
                    const bool partial = !header.empty();
                    header.clear();
                    state = State::kEnded;
                    if (partial) Ready(Frame::kFault, "ヘッダーの途中で入力が終わりました。");
                } else {
                    return false;
                }
                break;
            }
            case State::kFindHeader: {
                std::size_t taken = 0;
                bool found = false;
                while (taken < available && !found) found = EndsLengthName(bytes[taken++]);
                begin += taken;
                if (found) {
                    // The search has consumed the name, so it is put back; its case does not
                    // matter to LengthOfHeader.
                    header.assign(kLengthName);
                    header += ':';
                    state = State::kHeader;
                } else if (inputEnded) {
                    state = State::kEnded;
                } else {
                    return false;
                }
                break;
            }
            case State::kBody: {
                // Fill may have read the rest straight into body; then this takes 0 bytes and the
                // frame is complete.
                const std::size_t taken = std::min(available, bodyLength - bodyFilled);
                if (taken != 0) std::memcpy(body.data() + bodyFilled, bytes, taken);
                bodyFilled += taken;
                begin += taken;
                if (bodyFilled == bodyLength) {
                    state = State::kHeader;
                    Ready(Frame::kMessage, std::move(body));
                    body = std::string();
                } else if (inputEnded) {
                    state = State::kEnded;
                    body = std::string();
                    Ready(Frame::kFault, "メッセージの本文の途中で入力が終わりました。");
                } else {
                    return false;
                }
                break;
            }
            case State::kPassOver: {
                const std::size_t taken = std::min(available, passOver);
                begin += taken;
                passOver -= taken;
                if (passOver == 0) {
                    state = State::kHeader;
                } else if (inputEnded) {
                    state = State::kEnded;
                } else {
                    return false;
                }
                break;
            }
            case State::kEnded:
                // The state stays kEnded, so every further call to Next gives kEnd again.
                Ready(Frame::kEnd, {});
                break;
        }
    }
    return true;
}

std::string FrameMessage(std::string_view body) {
    std::string framed = HeaderOf(body.size());
    framed += body;
    return framed;
}

std::string TextOf(const TextWriter& writeText) {
    std::string text;
    writeText([&](std::string_view piece) { text += piece; });
    return text;
}

PiecedBody::PiecedBody(TextWriter writeBody) : writeBody(std::move(writeBody)) {
    // The member is named through this because the parameter of the same name has been moved from.
    this->writeBody([&](std::string_view piece) { size += piece.size(); });
}

void PiecedBody::Write(ByteOutput& output) const {
    // Small pieces are gathered up to a piece's size; a larger one goes out as it is.
    std::string gathered = HeaderOf(size);
    const auto put = [&](std::string_view piece) {
        // What is gathered goes out before a piece that would take it past the limit, which keeps
        // the order: with 1,000,000 bytes gathered, a piece of 100,000 exceeds 1,048,576, so the
        // first are written and the piece starts a new gathering.
        if (gathered.size() + piece.size() > kPieceBytes && !gathered.empty()) {
            output.Write(gathered);
            gathered.clear();
        }
        if (piece.size() >= kPieceBytes) {
            output.Write(piece);
        } else {
            gathered += piece;
        }
    };
    std::size_t left = size;
    writeBody([&](std::string_view piece) {
        // Checked before the piece is passed on, so no byte beyond the announced length is written
        // and left cannot wrap below 0.
        if (piece.size() > left) throw std::logic_error("a body longer than its Content-Length");
        left -= piece.size();
        put(piece);
    });
    if (left != 0) throw std::logic_error("a body shorter than its Content-Length");
    if (!gathered.empty()) output.Write(gathered);
}
