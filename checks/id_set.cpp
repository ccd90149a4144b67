// Ids numbered in the order they are first added.
#include "checks/id_set.h"

#include "scenario/byte_scan.h"

namespace {

constexpr std::size_t kSmallestTable = 16;

}  // namespace

IdSet::IdSet(std::size_t expected) {
    std::size_t size = kSmallestTable;
    while (size < 2 * expected) size *= 2;
    slots.assign(size, kEmpty);
}

std::uint64_t IdSet::HashOf(std::string_view id) { return byte_scan::HashText(id); }

std::uint32_t IdSet::Add(std::string_view id, std::uint64_t hash) {
    const auto textOf = [this](std::uint32_t number) { return KeptText(number); };
    const std::uint32_t number = AddWith(id, hash, textOf);
    if (number == ids.size()) ids.push_back(id);
    return number;
}

std::uint32_t IdSet::Find(std::string_view id) const {
    return FindWith(id, [this](std::uint32_t number) { return KeptText(number); });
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
