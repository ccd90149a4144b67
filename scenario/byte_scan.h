// Finding bytes eight at a time: a line of a scenario is scanned a word, not a byte, at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scenario/byte_order.h"

namespace byte_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The word of the eight bytes at p, byte i in bits 8i to 8i + 7 (byte_order.h).
inline std::uint64_t Load(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// 0x80 in each byte of word that equals byte, 0 in the others (exact: no carry between bytes).
inline std::uint64_t Equal(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kOnes * byte);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The index of the first byte marked in a non-zero mask of Equal.
inline std::size_t FirstMarked(std::uint64_t mask) {
    return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

}  // namespace byte_scan
