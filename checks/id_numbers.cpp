// The ids of one column numbered by the first row that has them.
#include "checks/id_numbers.h"

#include <algorithm>

#include "checks/id_set.h"

namespace {

constexpr int kSmallestTableBits = 4;

}  // namespace

IdNumbers::IdNumbers(std::size_t rows) {
    // At most half the slots are used, so that a search ends after a few of them; there are no
    // more ids than an IdSet may hold.
    rows = std::min<std::size_t>(rows, IdSlots::kMaxIds);
    int bits = kSmallestTableBits;
    while ((std::size_t{1} << bits) < 2 * rows) ++bits;
    slots.resize(std::size_t{1} << bits);
    shift = 32 - bits;
    firstRows.reserve(rows);
}

void IdNumbers::KeepLong(std::string_view id, std::uint32_t number) {
    longOf.resize(firstRows.size(), 0);
    longOf[number] = static_cast<std::uint32_t>(longEnds.size());
    longBytes.append(id);
    longEnds.push_back(longBytes.size());
}

std::string_view IdNumbers::LongId(std::uint32_t number) const {
    const std::uint32_t place = longOf[number];
    const std::size_t begin = place == 0 ? 0 : longEnds[place - 1];
    return std::string_view(longBytes).substr(begin, longEnds[place] - begin);
}

void IdNumbers::FetchSlot(std::size_t at) const { FetchIntoCaches(slots.data() + at); }
