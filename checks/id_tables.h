// The two tables that number the ids of a column for the checks, in the order first added, and
// find them by their exact, case-sensitive text:
// - KeptIds keeps the ids, a short one inside its slot, so that a lookup reads its slot and no
//   row: for the castles' and the daimyo's ids, looked up by the million. Its room is fixed by
//   the number of rows.
// - PlacedIds keeps only the place where each id first stood in the caller's table and reads the
//   id back from there; it grows as ids come: for the route ends that no castle has, whose
//   number is not known and may be twice the routes', and for the ids of a column or a list that
//   a check asks about once a row (IdsOf).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "checks/cache_fetch.h"
#include "scenario/byte_order.h"
#include "scenario/id_text.h"
#include "scenario/shiro_tables.h"

// The number both tables give for an id they do not hold.
inline constexpr std::uint32_t kAbsentId = 0xFFFFFFFF;
// As many ids as a table can have rows.
inline constexpr std::uint32_t kMaxIds = 0x7FFFFFFF;

// Ids numbered in the order first added, each added with its row, and kept here. The number of
// rows is known at the start, so the slots never grow. A slot holds the id's number and, for an
// id of at most kShortId bytes, the id itself: finding such an id reads its slot and nothing
// else, one miss of the processor's caches that Fetch can start rows ahead. Longer ids are
// copied here and compared with their copy.
class KeptIds {
public:
    static constexpr std::size_t kShortId = 7;

    // Room for the ids of rows rows.
    explicit KeptIds(std::size_t rows);

    // The number of id, the id of row, adding it first when it is new. More ids than rows are
    // a programming error.
    std::uint32_t Add(std::string_view id, std::uint32_t row) {
        const std::uint64_t hash = HashOf(id);
        const std::uint64_t word = WordOf(id, hash);
        Slot& slot = slots[SlotOf(id, hash, word)];
        if (slot.number != kAbsentId) return slot.number;
        if (2 * (firstRows.size() + 1) > slots.size()) {
            throw std::logic_error("more ids than rows in KeptIds");
        }
        const auto number = static_cast<std::uint32_t>(firstRows.size());
        firstRows.push_back(row);
        if (id.size() > kShortId) KeepLong(id, number);
        slot =
            Slot{static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(word >> 32), number};
        return number;
    }

    // The number of id, or kAbsentId.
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
        std::uint32_t number = kAbsentId;  // kAbsentId in an empty slot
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
            // The two loads overlap in equal bytes, so or-ing them keeps each byte in its place
            // (byte_order.h).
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
            if (slot.number == kAbsentId) return at;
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

// What the PlacedIds of every kind of table share: the slots, which never read an id.
class PlacedIdSlots {
public:
    std::size_t Size() const { return firstPlaces.size(); }

protected:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr std::size_t kLargeTable = std::size_t{1} << 16;

    PlacedIdSlots(std::size_t places, std::size_t expected, std::uint32_t maxIds);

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
        return slots.size() >= kLargeTable && places - place > kPlacesAhead;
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
    // The place and check of each id fetched ahead, by place modulo kPlacesAhead.
    std::array<std::uint64_t, kPlacesAhead> aheadChecks;
};

// The checks look ids up here instead of walking a table once per row. The ids stand in the
// caller's table, each at a place numbered from 0 (a row, or a row and a side), read by
// textAt(place); the set holds only the place where each id first stood, a 32-bit number where
// a view would take a pointer and a length, which on the ends of a long route chain keeps the
// route checks within their memory.
template <typename TextAt>
class PlacedIds : public PlacedIdSlots {
public:
    // The places are 0 to places - 1, and textAt must give their ids while the set is used.
    // expected is the number of ids likely to be added; the table grows past it when needed.
    // Adding an id beyond maxIds fails the run.
    PlacedIds(TextAt textAt, std::size_t places, std::size_t expected = 0,
              std::uint32_t maxIds = kMaxIds)
        : PlacedIdSlots(places, expected, maxIds), textAt(textAt) {}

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

    // The number of id, or kAbsentId.
    std::uint32_t Find(std::string_view id) const {
        const std::uint64_t slot = slots[SlotOf(id, CheckOf(id))];
        return slot == kEmpty ? kAbsentId : static_cast<std::uint32_t>(slot);
    }
    bool Contains(std::string_view id) const { return Find(id) != kAbsentId; }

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
        const std::uint64_t kept = aheadChecks[place % kPlacesAhead];
        const std::uint32_t check =
            kept >> 32 == place ? static_cast<std::uint32_t>(kept) : CheckOf(id);
        if (FetchesAhead(place)) {
            const std::uint32_t ahead = place + kPlacesAhead;
            const std::uint32_t aheadCheck = CheckOf(textAt(ahead));
            aheadChecks[ahead % kPlacesAhead] = (std::uint64_t{ahead} << 32) | aheadCheck;
            Fetch(aheadCheck);
        }
        return check;
    }

    TextAt textAt;
};

// The ids of one column of a table; each id's place is its row.
template <typename Table>
auto IdsOf(const Table& rows, std::string_view Table::value_type::*column) {
    PlacedIds ids([&rows, column](std::uint32_t row) { return rows[row].*column; }, rows.size(),
                  rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        ids.Add(rows[row].*column, static_cast<std::uint32_t>(row));
    }
    return ids;
}

// The ids of a list.
inline auto IdsOf(const std::vector<std::string_view>& list) {
    PlacedIds ids([&list](std::uint32_t index) { return list[index]; }, list.size(), list.size());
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
    PlacedIds ids([&list](std::uint32_t index) { return list[index]; }, list.size());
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
