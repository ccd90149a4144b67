// Ids numbered in the order they are first added: views into the tables, compared as exact,
// case-sensitive texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    static std::uint64_t HashOf(std::string_view id);
    // Asks the processor to fetch the slot where the search for an id of this hash starts.
    // Adding many ids that are new, each a miss of the caches in a large table, is several
    // times faster when the slots of the next few are fetched while the current one is added.
    void Prefetch(std::uint64_t hash) const {
#if defined(__GNUC__)
        __builtin_prefetch(slots.data() + (static_cast<std::size_t>(hash) & Mask()));
#else
        static_cast<void>(hash);
#endif
    }
    // The number of id, or kAbsent.
    std::uint32_t Find(std::string_view id) const;
    bool Contains(std::string_view id) const { return Find(id) != kAbsent; }
    std::size_t Size() const { return ids.size(); }

private:
    // The slot that holds id, or the empty slot where the search for it ended.
    std::size_t SlotOf(std::string_view id, std::size_t hash) const;
    void Grow();
    std::size_t Mask() const { return slots.size() - 1; }

    // Each slot holds the high half of an id's hash and its number, or kEmpty; the ids are
    // kept by number. Eight bytes a slot keeps a table of a million ids small.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    std::vector<std::uint64_t> slots;
    std::vector<std::string_view> ids;
};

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
