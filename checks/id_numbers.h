// The ids of one column numbered by the first row that has them, for lookups by the million.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "checks/id_text.h"

// Ids numbered in the order first added, each added with its row. The number of rows is known at
// the start, so the slots never grow. A slot holds the id's check and number and, for an id of at
// most kShortId bytes, the id itself: finding such an id reads its slot and nothing else, one
// miss of the processor's caches that Fetch can start rows ahead. Longer ids are copied here and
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
        const std::uint32_t check = CheckOf(id);
        const std::uint64_t word = WordOf(id);
        Slot& slot = slots[SlotOf(id, check, word)];
        if (slot.number != kAbsent) return slot.number;
        if (2 * (firstRows.size() + 1) > slots.size()) {
            throw std::logic_error("more ids than rows in IdNumbers");
        }
        const auto number = static_cast<std::uint32_t>(firstRows.size());
        firstRows.push_back(row);
        if (id.size() > kShortId) KeepLong(id, number);
        slot = Slot{word, check, number};
        return number;
    }

    // The number of id, or kAbsent.
    std::uint32_t Find(std::string_view id) const {
        return slots[SlotOf(id, CheckOf(id), WordOf(id))].number;
    }

    // Starts to bring the slot where the search for id begins into the processor's caches.
    void Fetch(std::string_view id) const { FetchSlot(CheckOf(id)); }

    std::size_t Size() const { return firstRows.size(); }
    // The first row with the id of the number.
    std::uint32_t FirstRow(std::uint32_t number) const { return firstRows[number]; }

private:
    struct Slot {
        std::uint64_t word = 0;  // WordOf the id
        std::uint32_t check = 0;
        std::uint32_t number = kAbsent;  // kAbsent in an empty slot
    };

    // The high half of the id's hash, its low four bits replaced by the id's size, or by
    // kLongSize for an id longer than kShortId: equal checks then mean equal sizes.
    static constexpr std::uint32_t kSizeBits = 0xF;
    static constexpr std::uint32_t kLongSize = kShortId + 1;
    static std::uint32_t CheckOf(std::string_view id) {
        const auto check = static_cast<std::uint32_t>(id_text::HashText(id) >> 32);
        const auto size = static_cast<std::uint32_t>(std::min(id.size(), std::size_t{kLongSize}));
        return (check & ~kSizeBits) | size;
    }

    // Every byte of a short id, which with its size tells it from every other; 0 for a longer id.
    static std::uint64_t WordOf(std::string_view id) {
        return id.size() > kShortId ? 0 : id_text::LoadShort(id.data(), id.size());
    }

    // The slot that holds id, or the empty slot where the search for it ended.
    std::size_t SlotOf(std::string_view id, std::uint32_t check, std::uint64_t word) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = check >> shift;; at = (at + 1) & mask) {
            const Slot& slot = slots[at];
            if (slot.number == kAbsent) return at;
            if (slot.check == check && slot.word == word &&
                ((check & kSizeBits) != kLongSize || id_text::SameText(LongId(slot.number), id))) {
                return at;
            }
        }
    }

    // Out of line, as the id set's: inlined beside the hash, GCC 12 drops the prefetch.
    void FetchSlot(std::uint32_t check) const;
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
