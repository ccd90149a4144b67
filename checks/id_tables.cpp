// The two id tables' parts out of line.
#include "checks/id_tables.h"

#include <algorithm>
#include <string>

#include "scenario/check_error.h"

namespace {

constexpr int kSmallestTableBits = 4;

}  // namespace

KeptIds::KeptIds(std::size_t rows) {
    // At most half the slots are used, so that a search ends after a few of them; there are no
    // more ids than kMaxIds.
    rows = std::min<std::size_t>(rows, kMaxIds);
    int bits = kSmallestTableBits;
    while ((std::size_t{1} << bits) < 2 * rows) ++bits;
    slots.resize(std::size_t{1} << bits);
    shift = 32 - bits;
    firstRows.reserve(rows);
}

void KeptIds::KeepLong(std::string_view id, std::uint32_t number) {
    longOf.resize(firstRows.size(), 0);
    longOf[number] = static_cast<std::uint32_t>(longEnds.size());
    longBytes.append(id);
    longEnds.push_back(longBytes.size());
}

std::string_view KeptIds::LongId(std::uint32_t number) const {
    const std::uint32_t place = longOf[number];
    const std::size_t begin = place == 0 ? 0 : longEnds[place - 1];
    return std::string_view(longBytes).substr(begin, longEnds[place] - begin);
}

void KeptIds::FetchSlot(std::size_t at) const { FetchIntoCaches(slots.data() + at); }

PlacedIdSlots::PlacedIdSlots(std::size_t places, std::size_t expected, std::uint32_t maxIds)
    : places(places), maxIds(maxIds) {
    // Room for more than maxIds would never be used, and the search takes its start from the 32
    // bits of an id's check.
    expected = std::min<std::size_t>(expected, maxIds);
    int bits = kSmallestTableBits;
    while ((std::size_t{1} << bits) < 2 * expected) ++bits;
    slots.assign(std::size_t{1} << bits, kEmpty);
    shift = 32 - bits;
    // No place is ~0, as there are fewer places.
    aheadChecks.fill(kEmpty);
}

void PlacedIdSlots::MakeRoom() {
    if (firstPlaces.size() >= maxIds) {
        throw CheckError("異なるIDの数が上限の" + std::to_string(maxIds) +
                         "を超えるため、チェックできません。");
    }
    // Keep the table at most half full, so that a lookup ends after a few probes.
    if (2 * (firstPlaces.size() + 1) <= slots.size()) return;
    std::vector<std::uint64_t> old(slots.size() * 2, kEmpty);
    old.swap(slots);
    --shift;
    for (std::uint64_t slot : old) {
        if (slot == kEmpty) continue;
        std::size_t at = FirstSlot(static_cast<std::uint32_t>(slot >> 32));
        while (slots[at] != kEmpty) at = (at + 1) & Mask();
        slots[at] = slot;
    }
}

void PlacedIdSlots::Fetch(std::uint32_t check) const {
    FetchIntoCaches(slots.data() + FirstSlot(check));
}
