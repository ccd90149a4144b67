// The CP932 decoding table turned once into UTF-8, shared by the decoder and the reader's pass
// that decodes, normalises and cuts a line at once.
#pragma once

#include <cstdint>

// The UTF-8 bytes of a character, padded to four so that one copy of four bytes writes it.
struct Utf8Character {
    char bytes[3];
    std::uint8_t length;  // 0: no character
};

// Decoding a character is two lookups and one copy, without working out its UTF-8 bytes each
// time. A lead byte's row is kCp932LeadRow's.
struct Utf8Tables {
    Utf8Character singleByte[256];  // of the bytes of 0x80 and above
    Utf8Character doubleByte[60][256];

    Utf8Tables();
};

const Utf8Tables& Cp932Utf8Tables();
