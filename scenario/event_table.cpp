// The event rows, each packed into a record of its own.
#include "scenario/event_table.h"

#include <cstring>

#include "scenario/packed_length.h"

namespace {

// The columns of a record after its heading and kind numbers, in this order.
constexpr std::string_view EventRow::*kPackedColumns[] = {
    &EventRow::param1, &EventRow::param2,   &EventRow::param3,     &EventRow::param4,
    &EventRow::param5, &EventRow::param6,   &EventRow::variable,   &EventRow::expression,
    &EventRow::messageText,
};

}  // namespace

void EventTable::push_back(const EventRow& row) {
    // The rows of one event follow one another, so only the last heading is looked at.
    if (headings.empty() || headings.back().name != row.eventName ||
        headings.back().title != row.eventTitle) {
        headings.push_back({texts->Keep(row.eventName), texts->Keep(row.eventTitle)});
    }
    auto kind = kindNumbers.find(row.kind);
    if (kind == kindNumbers.end()) {
        kinds.push_back(texts->Keep(row.kind));
        kind = kindNumbers.emplace(kinds.back(), static_cast<std::uint32_t>(kinds.size() - 1))
                   .first;
    }
    const auto heading = static_cast<std::uint32_t>(headings.size() - 1);
    std::size_t size = 2 * sizeof(std::uint32_t);
    for (auto column : kPackedColumns) {
        size += LengthSize((row.*column).size()) + (row.*column).size();
    }
    char* const record = texts->Room(size);
    char* out = record;
    std::memcpy(out, &heading, sizeof heading);
    out += sizeof heading;
    std::memcpy(out, &kind->second, sizeof kind->second);
    out += sizeof kind->second;
    for (auto column : kPackedColumns) {
        const std::string_view text = row.*column;
        out = PutLength(text.size(), out);
        if (!text.empty()) std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
    records.push_back(record);
}

std::string_view EventTable::Kind(std::size_t index) const {
    std::uint32_t kind;
    std::memcpy(&kind, records[index] + sizeof(std::uint32_t), sizeof kind);
    return kinds[kind];
}

EventRow EventTable::operator[](std::size_t index) const {
    const char* in = records[index];
    std::uint32_t heading;
    std::uint32_t kind;
    std::memcpy(&heading, in, sizeof heading);
    in += sizeof heading;
    std::memcpy(&kind, in, sizeof kind);
    in += sizeof kind;
    EventRow row;
    row.eventName = headings[heading].name;
    row.eventTitle = headings[heading].title;
    row.kind = kinds[kind];
    // Most texts are shorter than 128 bytes, so their length is one byte: read without the
    // loop of GetLength.
    for (auto column : kPackedColumns) {
        std::size_t length = static_cast<unsigned char>(*in);
        if (length < 0x80) {
            ++in;
        } else {
            in = GetLength(in, length);
        }
        if (length != 0) row.*column = std::string_view(in, length);
        in += length;
    }
    return row;
}
