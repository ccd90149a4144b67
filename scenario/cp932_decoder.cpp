// CP932 decoding by the project's own table, on every platform: the table is glibc iconv's
// "CP932", and Windows' code page 932 decodes the same except for the lone bytes that both
// reject here. Our own loop copies runs of ASCII bytes unchanged, which a scenario is mostly
// made of, and so decodes several times faster than iconv.
#include <cstdint>
#include <cstring>

#include "scenario/cp932.h"
#include "scenario/cp932_table.h"

namespace {

// Writes the UTF-8 bytes of a code point below 0x10000 at out; returns the end of them.
char* PutUtf8(std::uint16_t codePoint, char* out) {
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

}  // namespace

std::size_t AsciiPrefixLength(std::string_view bytes) {
    // Eight bytes at a time: a word without any high bit holds ASCII only.
    std::size_t i = 0;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & kHighBits) != 0) break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

struct Cp932Decoder::State {};

Cp932Decoder::Cp932Decoder() = default;
Cp932Decoder::~Cp932Decoder() = default;

std::optional<std::size_t> Cp932Decoder::Decode(std::string_view bytes, std::string& out) {
    // A single byte becomes at most three bytes of UTF-8: the text is written into room made
    // once, not appended a character at a time.
    out.resize(3 * bytes.size());
    char* const begin = out.data();
    char* put = begin;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t ascii = AsciiPrefixLength(bytes.substr(i));
        std::memcpy(put, bytes.data() + i, ascii);
        put += ascii;
        i += ascii;
        // The characters up to the next ASCII byte, one at a time.
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80) {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            if (const std::uint8_t row = kCp932LeadRow[lead]) {
                if (i + 1 == bytes.size()) return i;
                const auto trail = static_cast<unsigned char>(bytes[i + 1]);
                const std::uint16_t codePoint = kCp932DoubleByte[row - 1][trail];
                if (codePoint == 0) return i;
                put = PutUtf8(codePoint, put);
                i += 2;
            } else {
                // 0x80, 0xA0 and 0xFD to 0xFF are no characters of their own.
                const std::uint16_t codePoint = kCp932SingleByte[lead];
                if (codePoint == 0xFFFF) return i;
                put = PutUtf8(codePoint, put);
                i += 1;
            }
        }
    }
    out.resize(static_cast<std::size_t>(put - begin));
    return std::nullopt;
}
