// The part of the id sets that does not read ids.
#include "checks/id_set.h"

#include <algorithm>
#include <string>

#include "scenario/check_error.h"

namespace {

constexpr int kSmallestTableBits = 4;

}  // namespace

IdSlots::IdSlots(std::size_t places, std::size_t expected, std::uint32_t maxIds)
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

void IdSlots::MakeRoom() {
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

void IdSlots::Fetch(std::uint32_t check) const { FetchIntoCaches(slots.data() + FirstSlot(check)); }
