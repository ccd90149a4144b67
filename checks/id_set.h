// Ids numbered in the order they are first added: views into the tables, compared as exact,
// case-sensitive texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/byte_scan.h"
#include "scenario/trading_port_list.h"

// The checks look ids up here instead of walking a table once per row. An open-addressing table
// of views: no allocation per id, which on a million route ends is most of the cost of a
// node-based set.
class IdSet {
public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;

    // expected is the number of ids likely to be added; the table grows past it when needed.
    explicit IdSet(std::size_t expected = 0);

    // The number of id, adding it first when it is new. The text must outlive the set.
    std::uint32_t Add(std::string_view id) { return Add(id, HashOf(id)); }
    // The same with the id's HashOf already taken.
    std::uint32_t Add(std::string_view id, std::uint64_t hash);
    // The number of id, or kAbsent.
    std::uint32_t Find(std::string_view id) const;
    bool Contains(std::string_view id) const { return Find(id) != kAbsent; }
    std::size_t Size() const { return count; }

    static std::uint64_t HashOf(std::string_view id);
    // Asks the processor to fetch the slot where the search for an id of this hash starts.
    // Adding many ids that are new, each a miss of the caches in a large table, is faster when
    // the slots of the next few are fetched while the current one is added: the misses overlap.
    void Prefetch(std::uint64_t hash) const {
#if defined(__GNUC__)
        __builtin_prefetch(slots.data() + (static_cast<std::size_t>(hash) & Mask()));
#else
        static_cast<void>(hash);
#endif
    }

    // For a caller that keeps the ids' texts itself, so that the set keeps no view of its own:
    // textOf(number) gives the text of an id added before. An id that AddWith numbers Size() - 1
    // is new, and the caller makes textOf give it from then on. Such a set is used through these
    // two only.
    template <typename TextOf>
    std::uint32_t AddWith(std::string_view id, std::uint64_t hash, const TextOf& textOf);
    template <typename TextOf>
    std::uint32_t FindWith(std::string_view id, const TextOf& textOf) const {
        const std::size_t at = SlotOf(id, static_cast<std::size_t>(HashOf(id)), textOf);
        return slots[at] == kEmpty ? kAbsent : static_cast<std::uint32_t>(slots[at]);
    }

private:
    // The slot that holds id, or the empty slot where the search for it ended.
    template <typename TextOf>
    std::size_t SlotOf(std::string_view id, std::size_t hash, const TextOf& textOf) const;
    template <typename TextOf>
    void Grow(const TextOf& textOf);
    std::size_t Mask() const { return slots.size() - 1; }
    std::string_view KeptText(std::uint32_t number) const { return ids[number]; }

    // Each slot holds the high half of an id's hash and its number, or kEmpty; the ids are
    // kept by number. Eight bytes a slot keeps a table of a million ids small.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr std::uint64_t kCheckBits = 0xFFFFFFFF00000000u;
    std::vector<std::uint64_t> slots;
    std::vector<std::string_view> ids;
    std::size_t count = 0;
};

template <typename TextOf>
std::uint32_t IdSet::AddWith(std::string_view id, std::uint64_t fullHash, const TextOf& textOf) {
    const auto hash = static_cast<std::size_t>(fullHash);
    std::size_t at = SlotOf(id, hash, textOf);
    if (slots[at] != kEmpty) return static_cast<std::uint32_t>(slots[at]);
    if (count >= kAbsent - 1) throw std::length_error("IDが多すぎます");
    // Keep the table at most half full, so that a lookup ends after a few probes. It grows
    // before the new id goes in, so that only ids with a text are moved.
    if (2 * (count + 1) > slots.size()) {
        Grow(textOf);
        at = SlotOf(id, hash, textOf);
    }
    const auto number = static_cast<std::uint32_t>(count++);
    slots[at] = (static_cast<std::uint64_t>(hash) & kCheckBits) | number;
    return number;
}

template <typename TextOf>
std::size_t IdSet::SlotOf(std::string_view id, std::size_t hash, const TextOf& textOf) const {
    // The high half of the hash, kept in the slot, tells most other ids apart without a look at
    // their texts.
    const std::uint64_t check = static_cast<std::uint64_t>(hash) & kCheckBits;
    std::size_t at = hash & Mask();
    for (; slots[at] != kEmpty; at = (at + 1) & Mask()) {
        if ((slots[at] & kCheckBits) != check) continue;
        if (byte_scan::SameText(textOf(static_cast<std::uint32_t>(slots[at])), id)) break;
    }
    return at;
}

template <typename TextOf>
void IdSet::Grow(const TextOf& textOf) {
    std::vector<std::uint64_t> old(slots.size() * 2, kEmpty);
    old.swap(slots);
    for (std::uint64_t slot : old) {
        if (slot == kEmpty) continue;
        const auto hash =
            static_cast<std::size_t>(HashOf(textOf(static_cast<std::uint32_t>(slot))));
        std::size_t at = hash & Mask();
        while (slots[at] != kEmpty) at = (at + 1) & Mask();
        slots[at] = slot;
    }
}

// The ids of one column of a table.
template <typename Row>
IdSet IdsOf(const std::vector<Row>& rows, std::string_view Row::*column) {
    IdSet ids(rows.size());
    for (const Row& row : rows) ids.Add(row.*column);
    return ids;
}

// The ids of a list.
IdSet IdsOf(const std::vector<std::string_view>& list);
// The ids of the TradingPort entries. Without a size hint: a list of a hundred million empty
// entries holds one id.
IdSet IdsOf(const TradingPortList& list);
