// Ids numbered in the order they are first added, found by their exact, case-sensitive text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "scenario/shiro_tables.h"

// The checks look ids up here instead of walking a table once per row. The ids stand in the
// caller's table, each at a place numbered from 0 (a row, or a row and a side), and the set
// holds only the place where each id first stood: four bytes an id where a view takes sixteen,
// which on the ends of a long route chain keeps the route checks within their memory.
class IdSet {
public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
    // As many ids as a table can have rows.
    static constexpr std::uint32_t kMaxIds = 0x7FFFFFFF;

    // The id at a place, below the number of places; it must stay valid while the set is used.
    using TextAt = std::function<std::string_view(std::uint32_t place)>;

    // The places are 0 to places - 1. expected is the number of ids likely to be added; the
    // table grows past it when needed. Adding an id beyond maxIds fails the run.
    IdSet(TextAt textAt, std::size_t places, std::size_t expected = 0,
          std::uint32_t maxIds = kMaxIds);

    // The number of id, the id at place, adding it first when it is new.
    std::uint32_t Add(std::string_view id, std::uint32_t place);
    // The number of id, or kAbsent.
    std::uint32_t Find(std::string_view id) const;
    bool Contains(std::string_view id) const { return Find(id) != kAbsent; }
    std::size_t Size() const { return firstPlaces.size(); }

private:
    // The slot that holds id, or the empty slot where the search for it ended.
    std::size_t SlotOf(std::string_view id, std::uint32_t check) const;
    void Grow();
    std::uint32_t CheckFetchingAhead(std::string_view id, std::uint32_t place);

    TextAt textAt;
    std::size_t places;
    std::uint32_t maxIds;
    // Each slot holds the high half of an id's hash and its number, or is empty. The search starts
    // at the slot named by the top bits of that half, so the table grows without reading any id
    // again.
    std::vector<std::uint64_t> slots;
    int shift = 0;                           // 32 minus the number of bits of the table's size
    std::vector<std::uint32_t> firstPlaces;  // by number

    // How many places ahead the slots of ids are fetched.
    static constexpr std::uint32_t kAhead = 16;
    // The place and check of each id fetched ahead, by place modulo kAhead.
    std::array<std::uint64_t, kAhead> aheadChecks;
};

// The ids of one column of a table; each id's place is its row.
template <typename Row>
IdSet IdsOf(const std::vector<Row>& rows, std::string_view Row::*column) {
    IdSet ids([&rows, column](std::uint32_t row) { return rows[row].*column; }, rows.size(),
              rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        ids.Add(rows[row].*column, static_cast<std::uint32_t>(row));
    }
    return ids;
}

// The ids of a list.
IdSet IdsOf(const std::vector<std::string_view>& list);
// The ids of the TradingPort entries. Without a size hint: a long line of empty entries holds
// one id.
IdSet IdsOf(const TradingPortList& list);

// The text of a route end by its place: twice the row, plus 1 for shiroB.
std::string_view RouteEndAt(const ShiroConnectTable& routes, std::uint32_t place);
