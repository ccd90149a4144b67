// Hashing and comparing short texts (ids, kinds) eight bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scenario/byte_scan.h"

namespace id_text {

// A word made of the fewer than eight bytes at p: for four to seven bytes two overlapping loads
// of four, for one to three the first, middle and last byte. Either way every byte is in the
// word, so for texts of the same size equal words mean equal bytes.
inline std::uint64_t LoadShort(const char* p, std::size_t size) {
    if (size >= 4) {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + size - 4, 4);
        return (std::uint64_t{high} << 32) | low;
    }
    if (size == 0) return 0;
    return (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
           (std::uint64_t{static_cast<unsigned char>(p[size / 2])} << 8) |
           static_cast<unsigned char>(p[size - 1]);
}

// Whether two ids are equal, compared eight bytes at a time: ids are short, and the library's
// compare is a call for each of them.
inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        if (byte_scan::Load(a.data() + i) != byte_scan::Load(b.data() + i)) return false;
    }
    return LoadShort(a.data() + i, a.size() - i) == LoadShort(b.data() + i, b.size() - i);
}

// A hash of an id, eight bytes at a time, each word folded in by a multiply: a few instructions
// for a short id, where the library's hash of any length is a call and a loop.
inline std::uint64_t HashText(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0xBF58476D1CE4E5B9u;
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        hash = (hash ^ byte_scan::Load(text.data() + i)) * kMultiplier;
        hash ^= hash >> 31;
    }
    hash = (hash ^ LoadShort(text.data() + i, text.size() - i)) * kMultiplier;
    hash ^= hash >> 29;
    hash *= 0x94D049BB133111EBu;
    return hash ^ (hash >> 32);
}

}  // namespace id_text
