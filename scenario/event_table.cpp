// The event rows, each packed into a record of its own.
#include "scenario/event_table.h"

#include <bit>
#include <cstring>

#include "scenario/packed_text.h"

namespace {

// The columns a record may hold after its heading and kind numbers, in this order. The text of
// a Message row comes first, so that the mask of such a row is one byte.
constexpr std::string_view EventRow::*kPackedColumns[] = {
    &EventRow::messageText, &EventRow::param1,   &EventRow::param2,
    &EventRow::param3,      &EventRow::param4,   &EventRow::param5,
    &EventRow::param6,      &EventRow::variable, &EventRow::expression,
};

// Marks in a record's mask that its texts are kept apart.
constexpr std::size_t kKeptApart = std::size_t{1} << std::size(kPackedColumns);

}  // namespace

void EventTable::push_back(const EventRow& row) {
    // The rows of one event follow one another, so only the last heading is looked at.
    if (headings.empty() || lastName != row.eventName || lastTitle != row.eventTitle) {
        char* const heading = texts->Room(PackedSize(row.eventName) + PackedSize(row.eventTitle));
        PutText(row.eventTitle, PutText(row.eventName, heading));
        headings.push_back(heading);
        GetText(GetText(heading, lastName), lastTitle);
    }
    const std::uint32_t kind = texts->SharedNumber(row.kind);
    // A record holds its heading's and kind's numbers, its line, a mask of the columns that are
    // not empty, and those columns' texts: most rows leave several columns empty, a Message row
    // all but one.
    const std::size_t heading = headings.size() - 1;
    std::size_t mask = 0;
    std::size_t size = 0;
    for (std::size_t column = 0; column < std::size(kPackedColumns); ++column) {
        const std::string_view text = row.*kPackedColumns[column];
        if (text.empty()) continue;
        mask |= std::size_t{1} << column;
        size += PackedSize(text);
    }
    const std::size_t columns = mask;
    if (size > kOutOfLine) {
        mask |= kKeptApart;
        size = 0;
        for (std::size_t left = columns; left != 0; left &= left - 1) {
            size += KeptSize(row.*kPackedColumns[std::countr_zero(left)]);
        }
    }
    const auto line = static_cast<std::size_t>(row.line);
    char* const record = texts->Room(LengthSize(heading) + LengthSize(kind) + LengthSize(line) +
                                     LengthSize(mask) + size);
    char* out = PutLength(heading, record);
    out = PutLength(kind, out);
    out = PutLength(line, out);
    out = PutLength(mask, out);
    if ((mask & kKeptApart) != 0) {
        for (std::size_t left = columns; left != 0; left &= left - 1) {
            out = PutKeptText(*texts, row.*kPackedColumns[std::countr_zero(left)], out);
        }
    } else {
        for (std::size_t left = columns; left != 0; left &= left - 1) {
            out = PutText(row.*kPackedColumns[std::countr_zero(left)], out);
        }
    }
    records.push_back(record);
}

void EventTable::DropFrom(std::size_t index) {
    PackedRows::DropFrom(index);
    // Every heading is named by the row that added it and those after it, so the headings
    // after the last row's are the dropped rows' own.
    std::size_t heading = 0;
    if (!records.empty()) GetLength(records.back(), heading);
    headings.resize(records.empty() ? 0 : heading + 1);
    lastName = {};
    lastTitle = {};
    if (!headings.empty()) GetText(GetText(headings.back(), lastName), lastTitle);
}

std::string_view EventTable::Kind(std::size_t index) const {
    std::size_t number;
    const char* in = GetLength(records[index], number);
    GetLength(in, number);
    return texts->SharedText(static_cast<std::uint32_t>(number));
}

EventRow EventTable::operator[](std::size_t index) const {
    EventRow row;
    std::size_t number;
    const char* in = GetLength(records[index], number);
    GetText(GetText(headings[number], row.eventName), row.eventTitle);
    in = GetLength(in, number);
    row.kind = texts->SharedText(static_cast<std::uint32_t>(number));
    in = GetLength(in, number);
    row.line = number;
    std::size_t mask;
    in = GetLength(in, mask);
    // The columns that are there, lowest bit first.
    if ((mask & kKeptApart) != 0) {
        for (mask &= ~kKeptApart; mask != 0; mask &= mask - 1) {
            in = GetKeptText(in, row.*kPackedColumns[std::countr_zero(mask)]);
        }
        return row;
    }
    for (; mask != 0; mask &= mask - 1) {
        in = GetText(in, row.*kPackedColumns[std::countr_zero(mask)]);
    }
    return row;
}
