// Castles, the routes between them, trade partners and trade ports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "scenario/packed_rows.h"
#include "scenario/text_store.h"
#include "scenario/trading_port_list.h"

// The values of a Shiro line that the checks read; the field of each is in its comment.
struct ShiroRow {
    std::string_view shiroId;          // 0, trimmed
    std::string_view shiroName;        // 1, exactly as written
    std::int32_t maxScale = 0;         // 3
    std::int32_t initialScale = 0;     // 4
    std::int32_t maxKokudaka = 0;      // 7
    std::int32_t initialKokudaka = 0;  // 8
    std::int32_t maxEconomy = 0;       // 9
    std::int32_t initialEconomy = 0;   // 10
    std::int32_t maxMine = 0;          // 11
    std::int32_t initialMine = 0;      // 12
    bool isTradePort = false;          // 13, exactly "YES"
    std::int32_t tradeShips = 0;       // 14
    std::int32_t warships = 0;         // 15
    bool isSeaBase = false;            // 16, exactly "YES"
    std::string_view ownerDaimyou;     // 19, trimmed
    std::uint64_t line = 0;            // the line it comes from, counted from 1
};

// The castles in file order. A scenario may hold a great many, and a ShiroRow of three views,
// twelve values and the line is larger than most of the lines it comes from: so each row is the
// address of a record of its line, its three texts (kept apart when long, as in the event
// table), its flags and its numbers (PutNumbers), one after another in the store. Reading a
// row unpacks it into a ShiroRow whose views stay valid as long as the table and its copies.
class ShiroTable : public PackedRows<ShiroTable, ShiroRow, const char*> {
public:
    ShiroTable() = default;
    explicit ShiroTable(std::shared_ptr<TextStore> store) : PackedRows(std::move(store)) {}
    ShiroTable(std::initializer_list<ShiroRow> rows) { AddAll(rows); }
    ShiroTable(const std::vector<ShiroRow>& rows) { AddAll(rows); }

    // Copies the row's texts; the row's views need not outlive the call.
    void push_back(const ShiroRow& row);
    // A copy, const so that no column is set on it in the belief that the table changes.
    const ShiroRow operator[](std::size_t index) const;
};

// A route joins two castles; a route of kind "SEA" is a waterway.
struct ShiroConnectRow {
    std::string_view shiroA;     // 0, trimmed
    std::string_view shiroB;     // 1, trimmed
    std::string_view routeKind;  // 2, trimmed
    std::uint64_t line = 0;      // the line it comes from, counted from 1
};

// The routes in file order, packed as the castles are: a route network can hold millions, and
// a ShiroConnectRow of three views and the line is larger than the line it comes from. Each row
// is the address of a record of its line, the number of its kind among the store's shared texts
// (one of a few) and its two castles' ids in the store.
class ShiroConnectTable : public PackedRows<ShiroConnectTable, ShiroConnectRow, const char*> {
public:
    ShiroConnectTable() = default;
    explicit ShiroConnectTable(std::shared_ptr<TextStore> store) : PackedRows(std::move(store)) {}
    ShiroConnectTable(std::initializer_list<ShiroConnectRow> rows) { AddAll(rows); }
    ShiroConnectTable(const std::vector<ShiroConnectRow>& rows) { AddAll(rows); }

    // Copies the row's texts; the row's views need not outlive the call.
    void push_back(const ShiroConnectRow& row);
    // A copy, const as the castles' are.
    const ShiroConnectRow operator[](std::size_t index) const;
};

struct TradingPartnerRow {
    std::string_view partnerId;    // 0, trimmed
    std::string_view partnerName;  // 1, exactly as written
};
using TradingPartnerTable = std::vector<TradingPartnerRow>;
