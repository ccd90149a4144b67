// Ids numbered in the order they are first added.
#include "checks/id_set.h"

#include <algorithm>
#include <string>
#include <utility>

#include "checks/id_text.h"
#include "scenario/check_error.h"

namespace {

constexpr int kSmallestTableBits = 4;
constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
// A table smaller than this stays in the processor's caches: nothing is fetched ahead.
constexpr std::size_t kLargeTable = std::size_t{1} << 16;

std::uint32_t CheckOf(std::string_view id) {
    return static_cast<std::uint32_t>(id_text::HashText(id) >> 32);
}

std::uint64_t SlotValue(std::uint32_t check, std::uint32_t number) {
    return (std::uint64_t{check} << 32) | number;
}

}  // namespace

IdSet::IdSet(TextAt textAt, std::size_t places, std::size_t expected, std::uint32_t maxIds)
    : textAt(std::move(textAt)), places(places), maxIds(maxIds) {
    // Room for more than maxIds would never be used, and the search takes its start from the 32
    // bits of an id's check.
    expected = std::min<std::size_t>(expected, maxIds);
    int bits = kSmallestTableBits;
    while ((std::size_t{1} << bits) < 2 * expected) ++bits;
    slots.assign(std::size_t{1} << bits, kEmpty);
    // No place is ~0, as there are fewer places.
    aheadChecks.fill(kEmpty);
    shift = 32 - bits;
}

std::uint32_t IdSet::Add(std::string_view id, std::uint32_t place) {
    const std::uint32_t check = CheckFetchingAhead(id, place);
    std::size_t at = SlotOf(id, check);
    if (slots[at] != kEmpty) return static_cast<std::uint32_t>(slots[at]);
    if (firstPlaces.size() >= maxIds) {
        throw CheckError("異なるIDの数が上限の" + std::to_string(maxIds) +
                         "を超えるため、チェックできません。");
    }
    // Keep the table at most half full, so that a lookup ends after a few probes.
    if (2 * (firstPlaces.size() + 1) > slots.size()) {
        Grow();
        at = SlotOf(id, check);
    }
    const auto number = static_cast<std::uint32_t>(firstPlaces.size());
    firstPlaces.push_back(place);
    slots[at] = SlotValue(check, number);
    return number;
}

std::uint32_t IdSet::Find(std::string_view id) const {
    const std::uint64_t slot = slots[SlotOf(id, CheckOf(id))];
    return slot == kEmpty ? kAbsent : static_cast<std::uint32_t>(slot);
}

std::size_t IdSet::SlotOf(std::string_view id, std::uint32_t check) const {
    // The check, kept in the slot, tells most other ids apart without a look at their texts.
    const std::size_t mask = slots.size() - 1;
    std::size_t at = check >> shift;
    for (; slots[at] != kEmpty; at = (at + 1) & mask) {
        if (static_cast<std::uint32_t>(slots[at] >> 32) != check) continue;
        if (id_text::SameText(textAt(firstPlaces[static_cast<std::uint32_t>(slots[at])]), id))
            break;
    }
    return at;
}

std::uint32_t IdSet::CheckFetchingAhead(std::string_view id, std::uint32_t place) {
    // Ids are mostly added in the order of their places, and in a table too large for the
    // processor's caches the search for a new id starts with a miss. Asking for the slot of the
    // id a few places ahead lets those misses overlap instead of following one another; the
    // check taken for it is kept until the id is added.
    const std::uint64_t kept = aheadChecks[place % kAhead];
    const std::uint32_t check =
        kept >> 32 == place ? static_cast<std::uint32_t>(kept) : CheckOf(id);
    if (slots.size() >= kLargeTable && places - place > kAhead) {
        const std::uint32_t ahead = place + kAhead;
        const std::uint32_t aheadCheck = CheckOf(textAt(ahead));
        aheadChecks[ahead % kAhead] = (std::uint64_t{ahead} << 32) | aheadCheck;
#if defined(__GNUC__)
        __builtin_prefetch(slots.data() + (aheadCheck >> shift));
#endif
    }
    return check;
}

void IdSet::Grow() {
    std::vector<std::uint64_t> old(slots.size() * 2, kEmpty);
    old.swap(slots);
    --shift;
    const std::size_t mask = slots.size() - 1;
    for (std::uint64_t slot : old) {
        if (slot == kEmpty) continue;
        std::size_t at = static_cast<std::uint32_t>(slot >> 32) >> shift;
        while (slots[at] != kEmpty) at = (at + 1) & mask;
        slots[at] = slot;
    }
}

IdSet IdsOf(const std::vector<std::string_view>& list) {
    IdSet ids([&list](std::uint32_t index) { return list[index]; }, list.size(), list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        ids.Add(list[index], static_cast<std::uint32_t>(index));
    }
    return ids;
}

IdSet IdsOf(const TradingPortList& list) {
    // An entry read back by its index skips the entries before it back to the last noted one:
    // they are added through the list's iterator, and only an id whose check matches, or one
    // fetched ahead, is read back.
    IdSet ids([&list](std::uint32_t index) { return list[index]; }, list.size());
    std::uint32_t index = 0;
    for (std::string_view id : list) ids.Add(id, index++);
    return ids;
}

std::string_view RouteEndAt(const ShiroConnectTable& routes, std::uint32_t place) {
    const ShiroConnectRow& route = routes[place / 2];
    return place % 2 == 0 ? route.shiroA : route.shiroB;
}
