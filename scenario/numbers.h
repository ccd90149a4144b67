// The two ways a scenario's numbers are read: leniently for table fields, strictly for StartYear.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a numeric table field. Every U+0020 space is ignored first. "&H"/"&h" reads the
// hexadecimal digits that follow, "&O"/"&o" the octal ones (no digits: 0); otherwise the longest
// decimal prefix with optional sign, fraction and exponent is read as a double (no such prefix:
// 0). The value is rounded to the nearest integer, halves to even. Returns nullopt when the
// rounded value lies outside the 32-bit signed range.
inline std::optional<std::int32_t> ParseLenientNumber(std::string_view text);
// The same by the reader of every notation, without the direct path of plain whole numbers.
std::optional<std::int32_t> ReadLenientNumberInFull(std::string_view text);

// Most table fields are a plain whole number of up to nine digits with an optional sign, between
// spaces: read here in the caller, without a copy or a call; anything else goes to the full
// reader.
inline std::optional<std::int32_t> ParseLenientNumber(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && *at == ' ') ++at;
    const char* const sign = at;
    if (at != end && (*at == '+' || *at == '-')) ++at;
    const char* const digits = at;
    const char* const stop = end - digits > 9 ? digits + 9 : end;
    std::int32_t value = 0;
    for (; at != stop; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit >= 10) break;
        value = value * 10 + static_cast<std::int32_t>(digit);
    }
    if (at == digits) return ReadLenientNumberInFull(text);
    while (at != end && *at == ' ') ++at;
    if (at != end) return ReadLenientNumberInFull(text);
    return *sign == '-' ? -value : value;
}

enum class StrictNumberStatus { kOk, kNotANumber, kOutOfRange };

struct StrictNumber {
    StrictNumberStatus status;
    std::int32_t value;  // 0 unless status is kOk
};

// Reads StartYear's value: optional spaces, an optional sign, digits with an optional fraction,
// optional spaces and nothing else. The exact decimal value is rounded to the nearest integer,
// halves to even, and must lie in the 32-bit signed range.
StrictNumber ParseStrictInteger(std::string_view text);
