// CP932 decoding by the project's own table, on every platform: the table is glibc iconv's
// "CP932", and Windows' code page 932 decodes the same except for the lone bytes that both
// reject here. Our own loop copies runs of ASCII bytes unchanged, which a scenario is mostly
// made of, where iconv converts byte by byte (README.md says why the project decodes on its own).
#include <cstdint>
#include <cstring>

#include "scenario/byte_scan.h"
#include "scenario/cp932.h"
#include "scenario/cp932_table.h"
#include "scenario/cp932_utf8.h"

namespace {

Utf8Character Utf8Of(std::uint16_t codePoint) {
    Utf8Character c{};
    if (codePoint < 0x80) {
        c.bytes[0] = static_cast<char>(codePoint);
        c.length = 1;
    } else if (codePoint < 0x800) {
        c.bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        c.bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        c.length = 2;
    } else {
        c.bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        c.bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        c.bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        c.length = 3;
    }
    return c;
}

}  // namespace

Utf8Tables::Utf8Tables() {
    for (int byte = 0; byte < 256; ++byte) {
        const std::uint16_t codePoint = kCp932SingleByte[byte];
        singleByte[byte] = byte >= 0x80 && codePoint != 0 && codePoint != 0xFFFF ? Utf8Of(codePoint)
                                                                                 : Utf8Character{};
    }
    for (int row = 0; row < 60; ++row) {
        for (int trail = 0; trail < 256; ++trail) {
            const std::uint16_t codePoint = kCp932DoubleByte[row][trail];
            doubleByte[row][trail] = codePoint != 0 ? Utf8Of(codePoint) : Utf8Character{};
        }
    }
}

const Utf8Tables& Cp932Utf8Tables() {
    static const Utf8Tables tables;
    return tables;
}

namespace {

// The number of bytes at the start of bytes that are ASCII (below 0x80): CP932 and UTF-8 alike
// hold them unchanged.
std::size_t AsciiPrefixLength(std::string_view bytes) {
    // Eight bytes at a time: a word without any high bit holds ASCII only, and in one with a
    // high bit the first marked byte ends the prefix.
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t high = byte_scan::Load(bytes.data() + i) & byte_scan::kHighBits;
        if (high != 0) return i + byte_scan::FirstMarked(high);
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

}  // namespace

struct Cp932Decoder::State {};

Cp932Decoder::Cp932Decoder() = default;
Cp932Decoder::~Cp932Decoder() = default;

std::optional<std::size_t> Cp932Decoder::Decode(std::string_view bytes, std::string& out) {
    const Utf8Tables& tables = Cp932Utf8Tables();
    // The text is written into room made beforehand, not appended a character at a time. A
    // double-byte character takes three bytes in UTF-8, half as many again: the room starts
    // there and doubles when a text of half-width katakana needs more. Room for four bytes
    // more than a character needs is kept, for the copy of four.
    const std::size_t room = bytes.size() + bytes.size() / 2 + 8;
    // The old text of out is not kept: a buffer too small is let go before the new one is made.
    // Grown in place it would copy the old text and, by the string's own rule, take twice its
    // old size instead of the room the new text needs.
    if (out.capacity() < room) std::string().swap(out);
    out.resize(room);
    std::size_t put = 0;
    const auto makeRoom = [&](std::size_t size) {
        if (out.size() - put < size + 4) out.resize(2 * out.size() + size + 4);
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t ascii = AsciiPrefixLength(bytes.substr(i));
        makeRoom(ascii);
        std::memcpy(out.data() + put, bytes.data() + i, ascii);
        put += ascii;
        i += ascii;
        // The characters up to the next ASCII byte, one at a time.
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80) {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            const Utf8Character* character;
            if (const std::uint8_t row = kCp932LeadRow[lead]) {
                if (i + 1 == bytes.size()) return i;
                character = &tables.doubleByte[row - 1][static_cast<unsigned char>(bytes[i + 1])];
                if (character->length == 0) return i;
                i += 2;
            } else {
                // 0x80, 0xA0 and 0xFD to 0xFF are no characters of their own.
                character = &tables.singleByte[lead];
                if (character->length == 0) return i;
                i += 1;
            }
            makeRoom(3);
            std::memcpy(out.data() + put, character, 4);
            put += character->length;
        }
    }
    out.resize(put);
    return std::nullopt;
}
