// Inputs and outputs of bytes for the language server's tests.
#include "tests/lsp_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// Feeds scripted bytes to a reader, takes framed messages apart, and drives a server in memory.
// ScriptedInput's Read and Waiting share one position, the current piece and the offset in it.
// ServerSession passes each message straight to the server, which writes into the session's
// StringOutput; Take then parses those bytes with MessagesOf, empties the output and keeps the
// messages for Last. Open and Request both search what Take returns, so either one replaces what
// Last shows.
std::size_t ScriptedInput::Read(char* buffer, std::size_t size) {
    // A finished piece is stepped past only here, on the next call, and so is an empty piece, so 0
    // is not returned between pieces.
    while (next < pieces.size() && (pieces[next] == kPause || offset == pieces[next].size())) {
        ++next;
        offset = 0;
    }
    if (next == pieces.size()) return 0;
    // A read does not cross into the next piece: "abcde" read with size 3 gives 3 bytes, then 2.
    const std::size_t count = std::min(size, pieces[next].size() - offset);
    std::memcpy(buffer, pieces[next].data() + offset, count);
    offset += count;
    return count;
}

// Steps past finished pieces but stops at a pause, which only Read passes. With "ab", kPause,
// "cd", it is false once "ab" is read, and the next Read returns "cd". At the end it is true,
// because a read there returns 0 at once.
bool ScriptedInput::Waiting() {
    while (next < pieces.size() && pieces[next] != kPause && offset == pieces[next].size()) {
        ++next;
        offset = 0;
    }
    return next == pieces.size() || pieces[next] != kPause;
}

std::vector<std::string> Pieces(std::string_view bytes, std::size_t size) {
    std::vector<std::string> pieces;
    // size must be above 0, or at would not advance. Five bytes cut by 2 give pieces of 2, 2 and
    // 1.
    for (std::size_t at = 0; at < bytes.size(); at += size) {
        pieces.emplace_back(bytes.substr(at, size));
    }
    return pieces;
}

std::vector<nlohmann::json> MessagesOf(std::string_view bytes) {
    std::vector<nlohmann::json> messages;
    while (!bytes.empty()) {
        const std::size_t headerEnd = bytes.find("\r\n\r\n");
        constexpr std::string_view kName = "Content-Length: ";
        if (headerEnd == std::string_view::npos || !bytes.starts_with(kName)) {
            ADD_FAILURE() << "no header: " << bytes;
            break;
        }
        // stoul stops at the first character after the digits, so the rest of the frame in the
        // copy does no harm.
        const std::size_t length = std::stoul(std::string(bytes.substr(kName.size())));
        messages.push_back(nlohmann::json::parse(bytes.substr(headerEnd + 4, length)));
        bytes.remove_prefix(headerEnd + 4 + length);
    }
    return messages;
}

std::string Framed(const nlohmann::json& message) { return FrameMessage(message.dump()); }

std::vector<BadFrame> BadFrames() {
    const std::string body = R"({"jsonrpc":"2.0","id":"lost","method":"shutdown"})";
    const std::string length = std::to_string(body.size());
    const std::string noLength = "ヘッダーに Content-Length がありません。";
    const std::string noNumber = "ヘッダーの Content-Length が数ではありません。";
    using namespace std::string_literals;
    // The length is right wherever it is given as digits, so the fault lies in the header alone.
    // The s suffix keeps the bytes behind the NUL, which a plain literal would lose when joined to
    // a string.
    return {
        {"no Content-Length", "Content-Type: x\r\n\r\n" + body, noLength},
        {"a length that is no number", "Content-Length: abc\r\n\r\n" + body, noNumber},
        {"a length with a sign", "Content-Length: +" + length + "\r\n\r\n" + body, noNumber},
        {"a length beyond 64 bits", "Content-Length: 99999999999999999999999\r\n\r\n" + body,
         noNumber},
        {"line ends of LF alone", "Content-Length: " + length + "\n\n" + body, noNumber},
        {"a NUL in the name", "Content\0Length: "s + length + "\r\n\r\n" + body, noLength},
        {"a header beyond the limit",
         "Content-Length: " + length + "\r\nX: " + std::string(kMaxHeaderSize, 'x') +
             "\r\n\r\n" + body,
         "ヘッダーが長すぎます（上限は " + std::to_string(kMaxHeaderSize) + " バイト）。"},
    };
}

ServerSession::ServerSession() : server(output, log) {
    // Uses id 1, so a test's first own request has id 2.
    Request("initialize", nlohmann::json::object());
}

std::vector<nlohmann::json> ServerSession::Take() {
    last = MessagesOf(output.written);
    output.written.clear();
    return last;
}

nlohmann::json ServerSession::Open(std::string_view uri, std::string_view text) {
    // The doubled braces make JSON objects of single pairs; with one pair of braces, a name and
    // its value would become an array.
    server.Receive(nlohmann::json{{"jsonrpc", "2.0"},
                                  {"method", "textDocument/didOpen"},
                                  {"params",
                                   {{"textDocument",
                                     {{"uri", uri},
                                      {"languageId", "snr"},
                                      {"version", 1},
                                      {"text", text}}}}}}
                       .dump());
    // Must come before Take, so that the diagnostics this check writes are among the messages
    // taken.
    server.CheckWaiting();
    for (const nlohmann::json& message : Take()) {
        if (message.value("method", "") == "textDocument/publishDiagnostics") {
            return message["params"]["diagnostics"];
        }
    }
    ADD_FAILURE() << "no diagnostics for " << uri;
    return nullptr;
}

nlohmann::json ServerSession::Request(std::string_view method, nlohmann::json params) {
    const int id = nextId++;
    server.Receive(
        nlohmann::json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}
            .dump());
    for (const nlohmann::json& message : Take()) {
        // Notifications may stand among the messages and have no id, so the answer is found by its
        // id and not by its place.
        if (message.contains("id") && message["id"] == id) {
            return message.contains("result") ? message["result"] : nlohmann::json();
        }
    }
    ADD_FAILURE() << "no answer to " << method;
    return nullptr;
}
