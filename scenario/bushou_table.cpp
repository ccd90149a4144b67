// The generals, each row's texts packed in the store beside its values.
#include "scenario/bushou_table.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "scenario/packed_text.h"

// The numbers are copied as the bytes they are: the row is made of plain values, and its texts
// come before and after them.
static_assert(std::is_trivially_copyable_v<BushouRow> && std::is_standard_layout_v<BushouRow>);
static_assert(offsetof(BushouRow, bushouName) < offsetof(BushouRow, ashigaru));

void BushouTable::push_back(const BushouRow& row) {
    PackedBushouRow packed;
    std::memcpy(packed.values, reinterpret_cast<const char*>(&row) + PackedBushouRow::kValuesBegin,
                PackedBushouRow::kValuesSize);
    packed.deathYearType = texts->SharedNumber(row.deathYearType);
    packed.ageCheckExempt = row.ageCheckExempt;
    packed.texts = PackRecord(*texts, static_cast<std::size_t>(row.line),
                              std::array{row.bushouId, row.bushouName});
    records.push_back(packed);
}

const BushouRow BushouTable::operator[](std::size_t index) const {
    const PackedBushouRow& packed = records[index];
    std::array<std::string_view, 2> names;
    const std::size_t line = UnpackRecord(packed.texts, names);
    BushouRow row{.bushouId = names[0],
                  .bushouName = names[1],
                  .deathYearType = texts->SharedText(packed.deathYearType),
                  .ageCheckExempt = packed.ageCheckExempt,
                  .line = line};
    std::memcpy(reinterpret_cast<char*>(&row) + PackedBushouRow::kValuesBegin, packed.values,
                PackedBushouRow::kValuesSize);
    return row;
}
