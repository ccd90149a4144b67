// Inputs and outputs of bytes for the language server's tests.
#pragma once

#include <cstddef>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/message_framing.h"
#include "lsp/server.h"

// Hands out its pieces one read at a time; at a kPause piece nothing waits until the next read.
class ScriptedInput : public ByteInput {
public:
    static inline const std::string kPause = "\x01pause";
    explicit ScriptedInput(std::vector<std::string> pieces) : pieces(std::move(pieces)) {}
    std::size_t Read(char* buffer, std::size_t size) override;
    bool Waiting() override;

private:
    std::vector<std::string> pieces;
    std::size_t next = 0;
    std::size_t offset = 0;
};

// bytes cut into pieces of size bytes.
std::vector<std::string> Pieces(std::string_view bytes, std::size_t size);

// Keeps what is written.
class StringOutput : public ByteOutput {
public:
    void Write(std::string_view bytes) override { written += bytes; }
    std::string written;
};

// The framed messages of bytes, parsed; a test fails where the bytes are not such messages.
std::vector<nlohmann::json> MessagesOf(std::string_view bytes);

// One framed message.
std::string Framed(const nlohmann::json& message);

// A frame that a sender got wrong, with the fault the reader finds in it. Its body is a request
// (shutdown, id "lost") that is not to be taken.
struct BadFrame {
    const char* name;
    std::string bytes;
    std::string fault;
};
std::vector<BadFrame> BadFrames();

// A server of its own, initialized, that is handed each message directly and answers at once.
class ServerSession {
public:
    ServerSession();
    // Opens uri with text and checks it: the diagnostics published for it.
    nlohmann::json Open(std::string_view uri, std::string_view text);
    // The result of a request (null for an error, which the test then sees in Last()).
    nlohmann::json Request(std::string_view method, nlohmann::json params);
    // The messages the last call made the server write.
    const std::vector<nlohmann::json>& Last() const { return last; }

private:
    std::vector<nlohmann::json> Take();

    StringOutput output;
    std::ostringstream log;
    Server server;
    int nextId = 1;
    std::vector<nlohmann::json> last;
};
