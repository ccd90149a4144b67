// Fuzz target: arbitrary bytes as the language server's input, cut into reads as the first byte
// says, through the framing, the dispatch, the documents and their checks. Whatever comes in,
// the output is framed messages, each a JSON-RPC object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "lsp/message_framing.h"
#include "lsp/message_loop.h"

namespace {

// Hands out the bytes in reads of a fixed size; every second read, when asked, waits, so that
// checks run between the messages as well as after them.
class FuzzInput : public ByteInput {
public:
    FuzzInput(std::string_view bytes, std::size_t readSize, bool pauses)
        : bytes(bytes), readSize(readSize), pauses(pauses) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min({size, readSize, bytes.size()});
        std::memcpy(buffer, bytes.data(), count);
        bytes.remove_prefix(count);
        ++reads;
        return count;
    }
    bool Waiting() override { return !pauses || reads % 2 == 0; }

private:
    std::string_view bytes;
    std::size_t readSize;
    bool pauses;
    std::size_t reads = 0;
};

class StringOutput : public ByteOutput {
public:
    void Write(std::string_view bytes) override { written += bytes; }
    std::string written;
};

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// Aborts unless the bytes are framed JSON-RPC objects.
void RequireMessages(std::string_view bytes) {
    constexpr std::string_view kName = "Content-Length: ";
    while (!bytes.empty()) {
        const std::size_t headerEnd = bytes.find("\r\n\r\n");
        if (!bytes.starts_with(kName) || headerEnd == std::string_view::npos) std::abort();
        const std::size_t length = std::strtoul(bytes.data() + kName.size(), nullptr, 10);
        if (bytes.size() < headerEnd + 4 + length) std::abort();
        const auto message =
            nlohmann::json::parse(bytes.substr(headerEnd + 4, length), nullptr, false);
        if (!message.is_object() || message.value("jsonrpc", "") != "2.0") std::abort();
        bytes.remove_prefix(headerEnd + 4 + length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzInput input(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                    static_cast<std::size_t>(data[0] & 0x7F) * 16 + 1, (data[0] & 0x80) != 0);
    StringOutput output;
    NullBuffer nothing;
    std::ostream log(&nothing);
    const int status = Serve(input, output, log);
    if (status != 0 && status != 1) std::abort();
    RequireMessages(output.written);
    return 0;
}
