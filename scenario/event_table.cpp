// The event rows, each packed into a record of its own.
#include "scenario/event_table.h"

#include <bit>
#include <cstring>

#include "scenario/packed_length.h"

namespace {

// The columns a record may hold after its heading and kind numbers, in this order. The text of
// a Message row comes first, so that the mask of such a row is one byte.
constexpr std::string_view EventRow::*kPackedColumns[] = {
    &EventRow::messageText, &EventRow::param1,   &EventRow::param2,
    &EventRow::param3,      &EventRow::param4,   &EventRow::param5,
    &EventRow::param6,      &EventRow::variable, &EventRow::expression,
};

// A record whose texts would take more than this packs none of them: the store keeps each (and
// takes over the long line they are in, where it can), and the record holds their addresses
// after their lengths, marked by kKeptApart in its mask. The common record is read without a
// test for each text.
constexpr std::size_t kOutOfLine = TextStore::kBlockSize / 4;
constexpr std::size_t kKeptApart = std::size_t{1} << std::size(kPackedColumns);

// Takes a packed text (its length, then its bytes) from in.
const char* GetText(const char* in, std::string_view& text) {
    std::size_t length;
    in = GetLength(in, length);
    text = std::string_view(in, length);
    return in + length;
}

// Takes a text kept apart (its length, then its address) from in.
const char* GetKeptText(const char* in, std::string_view& text) {
    std::size_t length;
    in = GetLength(in, length);
    const char* bytes;
    std::memcpy(&bytes, in, sizeof bytes);
    text = std::string_view(bytes, length);
    return in + sizeof bytes;
}

std::size_t PackedSize(std::string_view text) { return LengthSize(text.size()) + text.size(); }

char* PutText(std::string_view text, char* out) {
    out = PutLength(text.size(), out);
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutKeptText(TextStore& texts, std::string_view text, char* out) {
    out = PutLength(text.size(), out);
    const char* const bytes = texts.Keep(text).data();
    std::memcpy(out, &bytes, sizeof bytes);
    return out + sizeof bytes;
}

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
    // A record holds its heading's and kind's numbers, a mask of the columns that are not
    // empty, and those columns' texts: most rows leave several columns empty, a Message row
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
            size += LengthSize((row.*kPackedColumns[std::countr_zero(left)]).size());
            size += sizeof(const char*);
        }
    }
    char* const record =
        texts->Room(LengthSize(heading) + LengthSize(kind) + LengthSize(mask) + size);
    char* out = PutLength(heading, record);
    out = PutLength(kind, out);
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
