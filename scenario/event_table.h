// One row per line of a Condition, Message or Happening section, tagged with its event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "scenario/packed_rows.h"
#include "scenario/text_store.h"

// All columns are trimmed texts; a column that the row's section does not fill is empty.
// Condition rows: kind, param1-3, param5, variable, expression = fields 0-6.
// Message rows: kind "MESSAGE", messageText = field 0.
// Happening rows: kind, param1-6, variable, expression = fields 0-8.
struct EventRow {
    std::string_view eventName;
    std::string_view eventTitle;
    std::string_view kind;
    std::string_view param1;
    std::string_view param2;
    std::string_view param3;
    std::string_view param4;
    std::string_view param5;
    std::string_view param6;
    std::string_view variable;
    std::string_view expression;
    std::string_view messageText;
    std::uint64_t line = 0;  // the line it comes from, counted from 1
};

// The event rows in file order. A scenario has many more event rows than any other kind, and
// twelve views make 192 bytes a row, several times the line the row comes from: so each row
// is packed into a record of its own, its texts that are not empty one after another behind
// their lengths. The event's name and title (the same on every row of the event) are kept once
// and named by number, and so is the kind (one of a few), by its number among the store's
// shared texts. The texts of a row that together pass a quarter block are kept by the store
// instead, and the record holds their addresses. Reading a row unpacks it into an EventRow whose
// views stay valid as long as the table and its copies.
class EventTable : public PackedRows<EventTable, EventRow, const char*> {
public:
    EventTable() = default;
    explicit EventTable(std::shared_ptr<TextStore> store) : PackedRows(std::move(store)) {}
    EventTable(std::initializer_list<EventRow> rows) { AddAll(rows); }
    EventTable(const std::vector<EventRow>& rows) { AddAll(rows); }

    // Copies the row's texts; the row's views need not outlive the call.
    void push_back(const EventRow& row);
    // Drops the rows from index on, and the headings only they named.
    void DropFrom(std::size_t index);

    EventRow operator[](std::size_t index) const;
    // The kind of a row, without unpacking the rest: for checks that look at few kinds.
    std::string_view Kind(std::size_t index) const;

private:
    // Each event's name and title, packed one after the other; the last one also as views.
    std::vector<const char*> headings;
    std::string_view lastName;
    std::string_view lastTitle;
};
