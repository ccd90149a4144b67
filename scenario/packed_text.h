// Texts packed into the records of a table: each its length, then its bytes, or, in a record
// whose texts together would pass kOutOfLine, its length, then the address of its bytes kept by
// the store on their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scenario/byte_order.h"
#include "scenario/packed_length.h"
#include "scenario/text_store.h"

// Beyond this a record packs none of its texts: the store keeps each (and takes over the long
// line they are in, where it can) instead of a copy in the record.
inline constexpr std::size_t kOutOfLine = TextStore::kBlockSize / 4;

// The bytes that PutText writes for text.
inline std::size_t PackedSize(std::string_view text) {
    return LengthSize(text.size()) + text.size();
}

// The bytes that PutKeptText writes for text.
inline std::size_t KeptSize(std::string_view text) {
    return LengthSize(text.size()) + sizeof(const char*);
}

// Writes text at out; returns where its bytes end.
inline char* PutText(std::string_view text, char* out) {
    out = PutLength(text.size(), out);
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Takes a text that PutText wrote from in; returns where its bytes end.
inline const char* GetText(const char* in, std::string_view& text) {
    std::size_t length;
    in = GetLength(in, length);
    text = std::string_view(in, length);
    return in + length;
}

// Writes text's length and the address of its copy in texts at out.
inline char* PutKeptText(TextStore& texts, std::string_view text, char* out) {
    out = PutLength(text.size(), out);
    const char* const bytes = texts.Keep(text).data();
    std::memcpy(out, &bytes, sizeof bytes);
    return out + sizeof bytes;
}

// Takes a text that PutKeptText wrote from in.
inline const char* GetKeptText(const char* in, std::string_view& text) {
    std::size_t length;
    in = GetLength(in, length);
    const char* bytes;
    std::memcpy(&bytes, in, sizeof bytes);
    text = std::string_view(bytes, length);
    return in + sizeof bytes;
}

// The first number of a record, its line with the kept-apart mark below it, is most often read
// of all (a row's line is read with the row): below 2^31 it takes four bytes, read as one word
// with the lowest bit clear, and beyond, a byte with the lowest bit set and then the number
// packed as a length.
inline std::size_t FirstNumberSize(std::size_t number) {
    return number < (std::size_t{1} << 31) ? 4 : 1 + LengthSize(number);
}

inline char* PutFirstNumber(std::size_t number, char* out) {
    if (number < (std::size_t{1} << 31)) {
        const auto word = static_cast<std::uint32_t>(number << 1);
        for (std::size_t byte = 0; byte < sizeof word; ++byte) {
            *out++ = static_cast<char>(word >> (8 * byte));
        }
        return out;
    }
    *out++ = 1;
    return PutLength(number, out);
}

inline const char* GetFirstNumber(const char* in, std::size_t& number) {
    if ((*in & 1) != 0) return GetLength(in + 1, number);
    // Its four bytes, lowest first, as the machine's own word (byte_order.h).
    std::uint32_t word;
    std::memcpy(&word, in, sizeof word);
    number = word >> 1;
    return in + sizeof word;
}

// A row's numbers and texts as one record in the store: the first number (the line) with, in
// its lowest bit, whether the texts are kept apart, the other numbers, then each text, packed,
// or kept when together they would pass kOutOfLine, then the bytes of tail as they are.
template <std::size_t m, std::size_t n>
const char* PackRecord(TextStore& texts, const std::array<std::size_t, m>& numbers,
                       const std::array<std::string_view, n>& columns, std::string_view tail = {}) {
    static_assert(m >= 1);
    std::size_t size = 0;
    for (std::string_view text : columns) size += PackedSize(text);
    const bool apart = size > kOutOfLine;
    if (apart) {
        size = 0;
        for (std::string_view text : columns) size += KeptSize(text);
    }
    const std::size_t first = numbers[0] << 1 | (apart ? 1 : 0);
    size += FirstNumberSize(first) + tail.size();
    for (std::size_t i = 1; i < m; ++i) size += LengthSize(numbers[i]);
    char* const record = texts.Room(size);
    char* out = PutFirstNumber(first, record);
    for (std::size_t i = 1; i < m; ++i) out = PutLength(numbers[i], out);
    for (std::string_view text : columns) {
        out = apart ? PutKeptText(texts, text, out) : PutText(text, out);
    }
    if (!tail.empty()) std::memcpy(out, tail.data(), tail.size());
    return record;
}

// Takes the numbers and texts that PackRecord wrote from record; returns where its tail starts.
template <std::size_t m, std::size_t n>
const char* UnpackRecord(const char* record, std::array<std::size_t, m>& numbers,
                         std::array<std::string_view, n>& columns) {
    record = GetFirstNumber(record, numbers[0]);
    const bool apart = (numbers[0] & 1) != 0;
    numbers[0] >>= 1;
    for (std::size_t i = 1; i < m; ++i) record = GetLength(record, numbers[i]);
    for (std::string_view& text : columns) {
        record = apart ? GetKeptText(record, text) : GetText(record, text);
    }
    return record;
}
