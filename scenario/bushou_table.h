// The generals of the Bushou section, with the values the general checks read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "scenario/packed_rows.h"
#include "scenario/text_store.h"

struct BushouRow {
    std::string_view bushouId;        // 0, trimmed
    std::string_view bushouName;      // 1, exactly as cut
    std::int32_t ashigaru = 0;        // 10
    std::int32_t guns = 0;            // 11
    std::int32_t birthYear = 0;       // 12
    std::int32_t deathYear = 0;       // 13
    std::string_view deathYearType;   // 14, trimmed; "UNKNOWN" exempts from the death-year check
    std::int32_t ageCheckExempt = 0;  // 15; anything but 0 exempts from the age check
    std::uint64_t line = 0;           // the line it comes from, counted from 1
};

// The generals in file order, packed as the castles are: a BushouRow of three views, five
// numbers and the line is larger than most of the lines it comes from. Each row is the address
// of a record of its line, the number of its death-year type among the store's shared texts
// (one of a few), its id and name, and its numbers (PutNumbers), one after another in the
// store. Reading a row unpacks it into a BushouRow whose views stay valid as long as the table
// and its copies.
class BushouTable : public PackedRows<BushouTable, BushouRow, const char*> {
public:
    BushouTable() = default;
    explicit BushouTable(std::shared_ptr<TextStore> store) : PackedRows(std::move(store)) {}
    BushouTable(std::initializer_list<BushouRow> rows) { AddAll(rows); }
    BushouTable(const std::vector<BushouRow>& rows) { AddAll(rows); }

    // Copies the row's texts; the row's views need not outlive the call.
    void push_back(const BushouRow& row);
    // A copy, const as the castles' are.
    const BushouRow operator[](std::size_t index) const;
};
