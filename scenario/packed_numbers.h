// A row's numbers packed as the tail of its record (PackRecord): a byte of flags, then each
// number in three bytes, or in four in a row with a number that needs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scenario/byte_order.h"

// The flag of a tail whose numbers take four bytes each; the others are the caller's own.
inline constexpr unsigned char kWideNumbers = 0x80;

// The most bytes that PutNumbers writes for count numbers.
inline constexpr std::size_t NumbersSize(std::size_t count) { return 1 + 4 * count; }

// Writes flags (without kWideNumbers) and the members of row at out; returns where they end.
// Three bytes hold most values (a year, a count of soldiers): reading them back is then a copy
// of a few bytes per number, with no loop over bytes and no branch per number.
template <typename Row, std::size_t n>
char* PutNumbers(const Row& row, std::int32_t Row::*const (&members)[n], unsigned char flags,
                 char* out) {
    constexpr std::int32_t kMin = -(std::int32_t{1} << 23);
    constexpr std::int32_t kMax = (std::int32_t{1} << 23) - 1;
    for (const auto member : members) {
        if (row.*member < kMin || row.*member > kMax) flags |= kWideNumbers;
    }
    *out++ = static_cast<char>(flags);
    const std::size_t bytes = (flags & kWideNumbers) != 0 ? 4 : 3;
    for (const auto member : members) {
        const auto bits = static_cast<std::uint32_t>(row.*member);
        for (std::size_t byte = 0; byte < bytes; ++byte) {
            *out++ = static_cast<char>(bits >> (8 * byte));
        }
    }
    return out;
}

// Sets the members of row from a tail that PutNumbers wrote at in; returns its flags.
template <typename Row, std::size_t n>
unsigned char GetNumbers(const char* tail, std::int32_t Row::*const (&members)[n], Row& row) {
    const auto* in = reinterpret_cast<const unsigned char*>(tail);
    const unsigned char flags = *in++;
    if ((flags & kWideNumbers) != 0) {
        for (const auto member : members) {
            std::uint32_t bits;
            std::memcpy(&bits, in, sizeof bits);
            row.*member = static_cast<std::int32_t>(bits);
            in += 4;
        }
        return flags;
    }
    // Each number's three bytes under the byte before them, read as a four-byte word of the
    // machine's (byte_order.h) and shifted down, the top byte's sign carried into the bits above
    // it.
    const char* at = tail;
    for (const auto member : members) {
        std::int32_t bits;
        std::memcpy(&bits, at, sizeof bits);
        row.*member = bits >> 8;
        at += 3;
    }
    return flags;
}
