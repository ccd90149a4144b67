// Ids numbered in the order they are first added, found by their exact, case-sensitive text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "checks/cache_fetch.h"
#include "scenario/id_text.h"
#include "scenario/shiro_tables.h"

// What the id sets of every kind of table share: the slots, which never read an id.
class IdSlots {
public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
    // As many ids as a table can have rows.
    static constexpr std::uint32_t kMaxIds = 0x7FFFFFFF;

    std::size_t Size() const { return firstPlaces.size(); }

protected:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    // How many places ahead the slots of ids are fetched.
    static constexpr std::uint32_t kAhead = 16;
    static constexpr std::size_t kLargeTable = std::size_t{1} << 16;

    IdSlots(std::size_t places, std::size_t expected, std::uint32_t maxIds);

    // The high half of the id's hash: kept in its slot, it tells most other ids apart without
    // a look at their texts, and its top bits name the slot where the search for the id starts.
    static std::uint32_t CheckOf(std::string_view id) {
        return static_cast<std::uint32_t>(id_text::HashText(id) >> 32);
    }
    std::size_t FirstSlot(std::uint32_t check) const { return check >> shift; }
    std::size_t Mask() const { return slots.size() - 1; }
    // Makes room for one more id; fails the run when it would pass maxIds.
    void MakeRoom();
    // Whether the slot of the id a few places ahead is worth fetching: a table smaller than
    // kLargeTable stays in the processor's caches.
    bool FetchesAhead(std::uint32_t place) const {
        return slots.size() >= kLargeTable && places - place > kAhead;
    }
    // Out of line: see FetchIntoCaches.
    void Fetch(std::uint32_t check) const;

    std::size_t places;
    std::uint32_t maxIds;
    // Each slot holds an id's check and its number, or is empty. Its place in the table follows
    // from the check alone, so the table grows without reading any id again.
    std::vector<std::uint64_t> slots;
    int shift = 0;                           // 32 minus the number of bits of the table's size
    std::vector<std::uint32_t> firstPlaces;  // by number
    // The place and check of each id fetched ahead, by place modulo kAhead.
    std::array<std::uint64_t, kAhead> aheadChecks;
};

// The checks look ids up here instead of walking a table once per row. The ids stand in the
// caller's table, each at a place numbered from 0 (a row, or a row and a side), read by
// textAt(place); the set holds only the place where each id first stood, a 32-bit number where
// a view would take a pointer and a length, which on the ends of a long route chain keeps the
// route checks within their memory.
template <typename TextAt>
class IdSet : public IdSlots {
public:
    // The places are 0 to places - 1, and textAt must give their ids while the set is used.
    // expected is the number of ids likely to be added; the table grows past it when needed.
    // Adding an id beyond maxIds fails the run.
    IdSet(TextAt textAt, std::size_t places, std::size_t expected = 0,
          std::uint32_t maxIds = kMaxIds)
        : IdSlots(places, expected, maxIds), textAt(textAt) {}

    // The number of id, the id at place, adding it first when it is new.
    std::uint32_t Add(std::string_view id, std::uint32_t place) {
        const std::uint32_t check = CheckFetchingAhead(id, place);
        std::size_t at = SlotOf(id, check);
        if (slots[at] != kEmpty) return static_cast<std::uint32_t>(slots[at]);
        if (2 * (firstPlaces.size() + 1) > slots.size() || firstPlaces.size() >= maxIds) {
            MakeRoom();
            at = SlotOf(id, check);
        }
        const auto number = static_cast<std::uint32_t>(firstPlaces.size());
        firstPlaces.push_back(place);
        slots[at] = (std::uint64_t{check} << 32) | number;
        return number;
    }

    // The number of id, or kAbsent.
    std::uint32_t Find(std::string_view id) const {
        const std::uint64_t slot = slots[SlotOf(id, CheckOf(id))];
        return slot == kEmpty ? kAbsent : static_cast<std::uint32_t>(slot);
    }
    bool Contains(std::string_view id) const { return Find(id) != kAbsent; }

private:
    // The slot that holds id, or the empty slot where the search for it ended.
    std::size_t SlotOf(std::string_view id, std::uint32_t check) const {
        std::size_t at = FirstSlot(check);
        for (; slots[at] != kEmpty; at = (at + 1) & Mask()) {
            if (static_cast<std::uint32_t>(slots[at] >> 32) != check) continue;
            const std::uint32_t number = static_cast<std::uint32_t>(slots[at]);
            if (id_text::SameText(textAt(firstPlaces[number]), id)) break;
        }
        return at;
    }

    // Ids are mostly added in the order of their places, and in a table too large for the
    // processor's caches the search for a new id starts with a miss. Asking for the slot of the
    // id a few places ahead lets those misses overlap instead of following one another; the
    // check taken for it is kept until the id is added.
    std::uint32_t CheckFetchingAhead(std::string_view id, std::uint32_t place) {
        const std::uint64_t kept = aheadChecks[place % kAhead];
        const std::uint32_t check =
            kept >> 32 == place ? static_cast<std::uint32_t>(kept) : CheckOf(id);
        if (FetchesAhead(place)) {
            const std::uint32_t ahead = place + kAhead;
            const std::uint32_t aheadCheck = CheckOf(textAt(ahead));
            aheadChecks[ahead % kAhead] = (std::uint64_t{ahead} << 32) | aheadCheck;
            Fetch(aheadCheck);
        }
        return check;
    }

    TextAt textAt;
};

// The ids of one column of a table; each id's place is its row.
template <typename Table>
auto IdsOf(const Table& rows, std::string_view Table::value_type::*column) {
    IdSet ids([&rows, column](std::uint32_t row) { return rows[row].*column; }, rows.size(),
              rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        ids.Add(rows[row].*column, static_cast<std::uint32_t>(row));
    }
    return ids;
}

// The ids of a list.
inline auto IdsOf(const std::vector<std::string_view>& list) {
    IdSet ids([&list](std::uint32_t index) { return list[index]; }, list.size(), list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        ids.Add(list[index], static_cast<std::uint32_t>(index));
    }
    return ids;
}

// The ids of the TradingPort entries. Without a size hint: a long line of empty entries holds
// one id. An entry read back by its index skips the entries before it back to the last noted
// one: they are added through the list's iterator, and only an id whose check matches, or one
// fetched ahead, is read back.
inline auto IdsOf(const TradingPortList& list) {
    IdSet ids([&list](std::uint32_t index) { return list[index]; }, list.size());
    std::uint32_t index = 0;
    for (std::string_view id : list) ids.Add(id, index++);
    return ids;
}

// The route ends of a table by their places: twice the row, plus 1 for shiroB.
struct RouteEndAt {
    const ShiroConnectTable* routes;
    std::string_view operator()(std::uint32_t place) const {
        const ShiroConnectRow& route = (*routes)[place / 2];
        return place % 2 == 0 ? route.shiroA : route.shiroB;
    }
};
