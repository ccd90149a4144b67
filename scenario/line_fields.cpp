// The fields of a normalised line, cut at every ",".
#include "scenario/line_fields.h"

#include <cstdint>

#include "scenario/byte_scan.h"
#include "scenario/grammar.h"

void LineFields::Assign(std::string_view lineText) {
    using namespace byte_scan;
    text = lineText;
    const char* const data = lineText.data();
    const std::size_t size = lineText.size();
    // The count kept in a local, not the member, so that it stays in a register; views made from
    // the offsets directly, where substr would check and clamp each one.
    std::size_t fields = 0;
    std::size_t start = 0;
    const auto cut = [&](std::size_t comma) {
        if (fields < kIndexedFields) {
            indexed[fields] = std::string_view(data + start, comma - start);
        }
        ++fields;
        start = comma + 1;
    };
    // The commas of each word of eight bytes are taken from a mask, lowest first.
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        for (std::uint64_t commas = Equal(Load(data + at), kFieldSeparator); commas != 0;
             commas &= commas - 1) {
            cut(at + FirstMarked(commas));
        }
    }
    for (; at < size; ++at) {
        if (data[at] == kFieldSeparator) cut(at);
    }
    last = std::string_view(data + start, size - start);
    if (fields < kIndexedFields) indexed[fields] = last;
    count = fields + 1;
}

std::string_view LineFields::FindField(std::size_t index) const {
    std::string_view found;
    ForEachFrom(index, [&, seen = false](std::string_view field) mutable {
        if (!seen) found = field;
        seen = true;
    });
    return found;
}
