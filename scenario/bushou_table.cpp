// The generals, each row packed into a record in the store.
#include "scenario/bushou_table.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "scenario/packed_numbers.h"
#include "scenario/packed_text.h"

namespace {

// The general's numbers in the order of its record's tail.
constexpr std::int32_t BushouRow::*const kNumbers[] = {
    &BushouRow::ashigaru,  &BushouRow::guns,           &BushouRow::birthYear,
    &BushouRow::deathYear, &BushouRow::ageCheckExempt,
};

}  // namespace

// The line and the type's shared number go in first, then id and name, then the tail of numbers;
// operator[] takes them out by the same positions, so a change of order must be made in both.
void BushouTable::push_back(const BushouRow& row) {
    char tail[NumbersSize(std::size(kNumbers))];
    const char* const end = PutNumbers(row, kNumbers, 0, tail);
    const std::array numbers{static_cast<std::size_t>(row.line),
                             std::size_t{texts->SharedNumber(row.deathYearType)}};
    // Only the bytes up to end go into the record, which may be fewer than the buffer holds.
    records.push_back(PackRecord(*texts, numbers, std::array{row.bushouId, row.bushouName},
                                 std::string_view(tail, static_cast<std::size_t>(end - tail))));
}

const BushouRow BushouTable::operator[](std::size_t index) const {
    std::array<std::size_t, 2> numbers;
    std::array<std::string_view, 2> names;
    const char* const tail = UnpackRecord(records[index], numbers, names);
    // The fields not named here start at 0 and are filled from the tail by GetNumbers, through the
    // same kNumbers that push_back packed with.
    BushouRow row{.bushouId = names[0],
                  .bushouName = names[1],
                  .deathYearType = texts->SharedText(static_cast<std::uint32_t>(numbers[1])),
                  .line = numbers[0]};
    GetNumbers(tail, kNumbers, row);
    return row;
}
