// Texts packed into the records of a table: each its length, then its bytes, or, in a record
// whose texts together would pass kOutOfLine, its length, then the address of its bytes kept by
// the store on their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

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

// A row's line and texts as one record in the store: whether the texts are kept apart (one
// byte), the line, then each text, packed, or kept when together they would pass kOutOfLine.
template <std::size_t n>
const char* PackRecord(TextStore& texts, std::size_t line,
                       const std::array<std::string_view, n>& columns) {
    std::size_t size = 0;
    for (std::string_view text : columns) size += PackedSize(text);
    const bool apart = size > kOutOfLine;
    if (apart) {
        size = 0;
        for (std::string_view text : columns) size += KeptSize(text);
    }
    char* const record = texts.Room(1 + LengthSize(line) + size);
    char* out = record;
    *out++ = apart ? 1 : 0;
    out = PutLength(line, out);
    for (std::string_view text : columns) {
        out = apart ? PutKeptText(texts, text, out) : PutText(text, out);
    }
    return record;
}

// Takes the texts that PackRecord wrote from record; returns the line.
template <std::size_t n>
std::size_t UnpackRecord(const char* record, std::array<std::string_view, n>& columns) {
    const bool apart = *record++ != 0;
    std::size_t line;
    record = GetLength(record, line);
    for (std::string_view& text : columns) {
        record = apart ? GetKeptText(record, text) : GetText(record, text);
    }
    return line;
}
