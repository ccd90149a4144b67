// The length in front of a packed text: one byte below 128, and one more for every further
// seven bits (the low seven bits first, the top bit set on every byte but the last).
#pragma once

#include <cstddef>

// The bytes that PutLength writes for length.
inline std::size_t LengthSize(std::size_t length) {
    std::size_t size = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++size;
    }
    return size;
}

// Writes length at out; returns where its bytes end.
inline char* PutLength(std::size_t length, char* out) {
    while (length >= 0x80) {
        *out++ = static_cast<char>(0x80 | (length & 0x7F));
        length >>= 7;
    }
    *out++ = static_cast<char>(length);
    return out;
}

// Reads the length at in; returns where its bytes end. Most lengths, and most numbers coded
// the same way, are below 128: one byte, read without the loop.
inline const char* GetLength(const char* in, std::size_t& length) {
    length = static_cast<unsigned char>(*in++);
    if (length < 0x80) return in;
    length &= 0x7F;
    int shift = 7;
    while (true) {
        const auto byte = static_cast<unsigned char>(*in++);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return in;
        shift += 7;
    }
}
