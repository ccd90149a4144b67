// Reading and writing the protocol's framed messages.
#include "lsp/message_framing.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kChunkSize = 1 << 16;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLengthName = "content-length";

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsLengthName(std::string_view name) {
    if (name.size() != kLengthName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kLengthName[i]) return false;
    }
    return true;
}

// What a header says about the body: its length, or why it says nothing usable.
struct HeaderLength {
    bool found = false;
    bool valid = false;
    unsigned long long length = 0;
};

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
        result.valid =
            !value.empty() && error == std::errc() && last == value.data() + value.size();
    }
    return result;
}

}  // namespace

MessageReader::MessageReader(ByteInput& input, std::size_t maxBodySize)
    : input(input), maxBodySize(maxBodySize), buffer(kChunkSize) {}

Frame MessageReader::Next() {
    while (!Advance()) Fill();
    hasReady = false;
    return std::exchange(ready, Frame{});
}

bool MessageReader::FrameWaiting() {
    while (!Advance()) {
        if (!inputEnded && !input.Waiting()) return false;
        Fill();
    }
    return true;
}

void MessageReader::Fill() {
    if (inputEnded) return;
    if (begin == end) begin = end = 0;
    if (state == State::kBody && begin == end && bodyFilled < bodyLength) {
        // A long body is read straight into its place.
        const std::size_t count = input.Read(body.data() + bodyFilled, bodyLength - bodyFilled);
        bodyFilled += count;
        if (count == 0) inputEnded = true;
        return;
    }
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

void MessageReader::EndOfHeader() {
    const HeaderLength length = LengthOfHeader(header);
    header.clear();
    state = State::kHeader;
    if (!length.found) {
        Ready(Frame::kFault, "ヘッダーに Content-Length がありません。");
    } else if (!length.valid) {
        Ready(Frame::kFault, "ヘッダーの Content-Length が数ではありません。");
    } else if (length.length > maxBodySize) {
        passOver = static_cast<std::size_t>(length.length);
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
                for (; taken < available; ++taken) {
                    header += bytes[taken];
                    if (header.ends_with(kHeaderEnd)) {
                        ++taken;
                        break;
                    }
                }
                begin += taken;
                if (header.ends_with(kHeaderEnd)) {
                    header.resize(header.size() - kHeaderEnd.size());
                    EndOfHeader();
                } else if (header.size() > kMaxHeaderSize) {
                    header.erase(0, header.size() - (kHeaderEnd.size() - 1));
                    state = State::kPassOverHeader;
                    Ready(Frame::kFault, "ヘッダーが長すぎます。");
                } else if (inputEnded) {
                    const bool partial = !header.empty();
                    header.clear();
                    state = State::kEnded;
                    if (partial) Ready(Frame::kFault, "ヘッダーの途中で入力が終わりました。");
                } else {
                    return false;
                }
                break;
            }
            case State::kPassOverHeader: {
                std::size_t taken = 0;
                for (; taken < available; ++taken) {
                    header += bytes[taken];
                    if (header.ends_with(kHeaderEnd)) {
                        ++taken;
                        break;
                    }
                    if (header.size() > kHeaderEnd.size()) header.erase(0, 1);
                }
                begin += taken;
                if (header.ends_with(kHeaderEnd)) {
                    header.clear();
                    state = State::kHeader;
                } else if (inputEnded) {
                    state = State::kEnded;
                } else {
                    return false;
                }
                break;
            }
            case State::kBody: {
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
                Ready(Frame::kEnd, {});
                break;
        }
    }
    return true;
}

std::string FrameMessage(std::string_view body) {
    std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    framed += body;
    return framed;
}
