// The castles and routes, each row packed into a record in the store.
#include "scenario/shiro_tables.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "scenario/packed_numbers.h"
#include "scenario/packed_text.h"

namespace {

// The castle's numbers in the order of its record's tail.
constexpr std::int32_t ShiroRow::*const kNumbers[] = {
    &ShiroRow::maxScale,        &ShiroRow::initialScale, &ShiroRow::maxKokudaka,
    &ShiroRow::initialKokudaka, &ShiroRow::maxEconomy,   &ShiroRow::initialEconomy,
    &ShiroRow::maxMine,         &ShiroRow::initialMine,  &ShiroRow::tradeShips,
    &ShiroRow::warships,
};
// The flags of the tail.
constexpr unsigned char kTradePort = 1;
// Each flag is a bit of its own, so both fit in one flags value.
constexpr unsigned char kSeaBase = 2;

}  // namespace

// Packs line, texts, flags and numbers into one record and keeps only its address. The order used
// here is the one operator[] unpacks by, so the two must change together.
void ShiroTable::push_back(const ShiroRow& row) {
    char tail[NumbersSize(std::size(kNumbers))];
    // A castle that is both a trade port and a sea base gets flags 1 | 2 = 3, one that is neither
    // gets 0.
    const char* const end = PutNumbers(
        row, kNumbers, (row.isTradePort ? kTradePort : 0) | (row.isSeaBase ? kSeaBase : 0), tail);
    // Only the bytes up to end go into the record, not the whole tail array.
    records.push_back(PackRecord(*texts, std::array{static_cast<std::size_t>(row.line)},
                                 std::array{row.shiroId, row.shiroName, row.ownerDaimyou},
                                 std::string_view(tail, static_cast<std::size_t>(end - tail))));
}

const ShiroRow ShiroTable::operator[](std::size_t index) const {
    std::array<std::size_t, 1> line;
    std::array<std::string_view, 3> texts;
    // The sizes of line and texts, one and three, must match what push_back packed.
    const char* const tail = UnpackRecord(records[index], line, texts);
    ShiroRow row{
        .shiroId = texts[0], .shiroName = texts[1], .ownerDaimyou = texts[2], .line = line[0]};
    // Fills the ten numbers through the same kNumbers that wrote them.
    const unsigned char flags = GetNumbers(tail, kNumbers, row);
    row.isTradePort = (flags & kTradePort) != 0;
    row.isSeaBase = (flags & kSeaBase) != 0;
    return row;
}

void ShiroConnectTable::push_back(const ShiroConnectRow& row) {
    // A kind not shared before takes the next number, and its repeats get that number again.
    const std::array numbers{static_cast<std::size_t>(row.line),
                             std::size_t{texts->SharedNumber(row.routeKind)}};
    records.push_back(PackRecord(*texts, numbers, std::array{row.shiroA, row.shiroB}));
}

const ShiroConnectRow ShiroConnectTable::operator[](std::size_t index) const {
    std::array<std::size_t, 2> numbers;
    std::array<std::string_view, 2> ends;
    UnpackRecord(records[index], numbers, ends);
    // The cast loses nothing, as push_back widened this number from 32 bits.
    return ShiroConnectRow{ends[0], ends[1],
                           texts->SharedText(static_cast<std::uint32_t>(numbers[1])), numbers[0]};
}
