// The ids of one column numbered by the first row that has them, for lookups by the million.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "checks/cache_fetch.h"
#include "scenario/id_text.h"

// Ids numbered in the order first added, each added with its row. The number of rows is known at
// the start, so the slots never grow. A slot holds the id's number and, for an id of at most
// kShortId bytes, the id itself: finding such an id reads its slot and nothing else, one miss of
// the processor's caches that Fetch can start rows ahead. Longer ids are copied here and
// compared with their copy.
class IdNumbers {
public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
    static constexpr std::size_t kShortId = 7;

    // Room for the ids of rows rows.
    explicit IdNumbers(std::size_t rows);

    // The number of id, the id of row, adding it first when it is new. More ids than rows are
    // a programming error.
    std::uint32_t Add(std::string_view id, std::uint32_t row) {
        const std::uint64_t hash = HashOf(id);
        const std::uint64_t word = WordOf(id, hash);
        Slot& slot = slots[SlotOf(id, hash, word)];
        if (slot.number != kAbsent) return slot.number;
        if (2 * (firstRows.size() + 1) > slots.size()) {
            throw std::logic_error("more ids than rows in IdNumbers");
        }
        const auto number = static_cast<std::uint32_t>(firstRows.size());
        firstRows.push_back(row);
        if (id.size() > kShortId) KeepLong(id, number);
        slot =
            Slot{static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(word >> 32), number};
        return number;
    }

    // The number of id, or kAbsent.
    std::uint32_t Find(std::string_view id) const {
        const std::uint64_t hash = HashOf(id);
        return slots[SlotOf(id, hash, WordOf(id, hash))].number;
    }

    // Starts to bring the slot where the search for id begins into the processor's caches.
    void Fetch(std::string_view id) const { FetchSlot(FirstSlot(HashOf(id))); }

    std::size_t Size() const { return firstRows.size(); }
    // The first row with the id of the number.
    std::uint32_t FirstRow(std::uint32_t number) const { return firstRows[number]; }

private:
    // A slot of twelve bytes rather than sixteen: the word in two halves.
    struct Slot {
        std::uint32_t low = 0;  // the low half of the id's word (WordOf)
        std::uint32_t high = 0;
        std::uint32_t number = kAbsent;  // kAbsent in an empty slot
        std::uint64_t Word() const { return (std::uint64_t{high} << 32) | low; }
    };
    static constexpr std::uint64_t kLongMark = std::uint64_t{0xFF} << 56;

    static std::uint64_t HashOf(std::string_view id) { return id_text::HashText(id); }

    // For an id of at most kShortId bytes, its bytes in the low seven bytes of the word and its
    // size in the top byte, which tell it from every other id; for a longer id, the low seven
    // bytes of its hash under the top byte 0xFF, which no short id has.
    static std::uint64_t WordOf(std::string_view id, std::uint64_t hash) {
        const char* const p = id.data();
        const std::size_t size = id.size();
        if (size > kShortId) return kLongMark | (hash & ~kLongMark);
        std::uint64_t bytes = 0;
        if (size >= 4) {
            std::uint32_t first;
            std::uint32_t last;
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + size - 4, 4);
            // The two loads overlap in equal bytes, so or-ing them keeps each byte in its place.
            bytes = first | (std::uint64_t{last} << (8 * (size - 4)));
        } else if (size > 0) {
            bytes = std::uint64_t{static_cast<unsigned char>(p[0])} |
                    (std::uint64_t{static_cast<unsigned char>(p[size / 2])} << (8 * (size / 2))) |
                    (std::uint64_t{static_cast<unsigned char>(p[size - 1])} << (8 * (size - 1)));
        }
        return bytes | (std::uint64_t{size} << 56);
    }

    std::size_t FirstSlot(std::uint64_t hash) const {
        return static_cast<std::uint32_t>(hash >> 32) >> shift;
    }

    // The slot that holds id, or the empty slot where the search for it ended.
    std::size_t SlotOf(std::string_view id, std::uint64_t hash, std::uint64_t word) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = FirstSlot(hash);; at = (at + 1) & mask) {
            const Slot& slot = slots[at];
            if (slot.number == kAbsent) return at;
            if (slot.Word() == word &&
                ((word & kLongMark) != kLongMark || id_text::SameText(LongId(slot.number), id))) {
                return at;
            }
        }
    }

    // Out of line: see FetchIntoCaches.
    void FetchSlot(std::size_t at) const;
    void KeepLong(std::string_view id, std::uint32_t number);
    std::string_view LongId(std::uint32_t number) const;

    std::vector<Slot> slots;
    int shift = 0;                         // 32 minus the number of bits of the slots' count
    std::vector<std::uint32_t> firstRows;  // by number
    // The long ids back to back, and where each ends, by the order they were added.
    std::string longBytes;
    std::vector<std::size_t> longEnds;
    std::vector<std::uint32_t> longOf;  // by number: its place among the long ids
};
