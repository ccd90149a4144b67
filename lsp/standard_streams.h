// Standard input and output as the server's byte streams, with no translation of line ends.
#pragma once

#include <cstddef>
#include <string_view>

#include "lsp/message_framing.h"

// Sets the streams up for the protocol: binary on Windows; on Linux a closed output is a failed
// write rather than a signal that ends the server.
void PrepareStandardStreams();

// A read error counts as the end of the input.
class StandardInput : public ByteInput {
public:
    std::size_t Read(char* buffer, std::size_t size) override;
    bool Waiting() override;
};

// Throws CheckError, with the system's reason, when a write fails.
class StandardOutput : public ByteOutput {
public:
    void Write(std::string_view bytes) override;
};
