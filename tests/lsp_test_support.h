// Inputs and outputs of bytes for the language server's tests.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/message_framing.h"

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
