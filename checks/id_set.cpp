// Ids numbered in the order they are first added.
#include "checks/id_set.h"

#include <stdexcept>

#include "scenario/byte_scan.h"

namespace {

constexpr std::size_t kSmallestTable = 16;
constexpr std::uint64_t kCheckBits = 0xFFFFFFFF00000000u;

// The high half of a hash, kept in the slot so that most other ids are told apart without
// comparing texts.
std::uint64_t HashCheck(std::size_t hash) { return static_cast<std::uint64_t>(hash) & kCheckBits; }

}  // namespace

IdSet::IdSet(std::size_t expected) {
    std::size_t size = kSmallestTable;
    while (size < 2 * expected) size *= 2;
    slots.assign(size, kEmpty);
    ids.reserve(expected);
}

std::uint64_t IdSet::HashOf(std::string_view id) { return byte_scan::HashText(id); }

std::uint32_t IdSet::Add(std::string_view id, std::uint64_t fullHash) {
    const auto hash = static_cast<std::size_t>(fullHash);
    std::size_t at = SlotOf(id, hash);
    if (slots[at] != kEmpty) return static_cast<std::uint32_t>(slots[at]);
    if (ids.size() >= kAbsent - 1) throw std::length_error("IDが多すぎます");
    const auto number = static_cast<std::uint32_t>(ids.size());
    ids.push_back(id);
    // Keep the table at most half full, so that a lookup ends after a few probes.
    if (2 * ids.size() > slots.size()) {
        Grow();
        at = SlotOf(id, hash);
    }
    slots[at] = HashCheck(hash) | number;
    return number;
}

std::uint32_t IdSet::Find(std::string_view id) const {
    const std::size_t at = SlotOf(id, static_cast<std::size_t>(byte_scan::HashText(id)));
    return slots[at] == kEmpty ? kAbsent : static_cast<std::uint32_t>(slots[at]);
}

std::size_t IdSet::SlotOf(std::string_view id, std::size_t hash) const {
    const std::uint64_t check = HashCheck(hash);
    std::size_t at = hash & Mask();
    for (; slots[at] != kEmpty; at = (at + 1) & Mask()) {
        const auto number = static_cast<std::uint32_t>(slots[at]);
        if ((slots[at] & kCheckBits) == check && byte_scan::SameText(ids[number], id)) break;
    }
    return at;
}

void IdSet::Grow() {
    std::vector<std::uint64_t> old(slots.size() * 2, kEmpty);
    old.swap(slots);
    for (std::uint64_t slot : old) {
        if (slot == kEmpty) continue;
        std::size_t at =
            static_cast<std::size_t>(byte_scan::HashText(ids[static_cast<std::uint32_t>(slot)])) &
            Mask();
        while (slots[at] != kEmpty) at = (at + 1) & Mask();
        slots[at] = slot;
    }
}

IdSet IdsOf(const std::vector<std::string_view>& list) {
    IdSet ids(list.size());
    for (std::string_view id : list) ids.Add(id);
    return ids;
}

IdSet IdsOf(const TradingPortList& list) {
    IdSet ids;
    for (std::string_view id : list) ids.Add(id);
    return ids;
}
