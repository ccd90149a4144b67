// The castles, each row's texts packed in the store beside its values.
#include "scenario/shiro_tables.h"

#include <cstring>
#include <type_traits>

#include "scenario/packed_text.h"

// The numbers and flags are copied as the bytes they are: the row is made of plain values, and
// its texts come before and after them.
static_assert(std::is_trivially_copyable_v<ShiroRow> && std::is_standard_layout_v<ShiroRow>);
static_assert(offsetof(ShiroRow, shiroName) < offsetof(ShiroRow, maxScale));

void ShiroTable::push_back(const ShiroRow& row) {
    PackedShiroRow packed;
    std::memcpy(packed.values, reinterpret_cast<const char*>(&row) + PackedShiroRow::kValuesBegin,
                PackedShiroRow::kValuesSize);
    packed.texts = PackRecord(*texts, static_cast<std::size_t>(row.line),
                              std::array{row.shiroId, row.shiroName, row.ownerDaimyou});
    records.push_back(packed);
}

const ShiroRow ShiroTable::operator[](std::size_t index) const {
    const PackedShiroRow& packed = records[index];
    std::array<std::string_view, 3> texts;
    const std::size_t line = UnpackRecord(packed.texts, texts);
    // The columns set one by one, so that the compiler sees the row written whole instead of
    // zeroing it first.
    ShiroRow row{
        .shiroId = texts[0], .shiroName = texts[1], .ownerDaimyou = texts[2], .line = line};
    std::memcpy(reinterpret_cast<char*>(&row) + PackedShiroRow::kValuesBegin, packed.values,
                PackedShiroRow::kValuesSize);
    return row;
}

void ShiroConnectTable::push_back(const ShiroConnectRow& row) {
    records.push_back(PackRecord(*texts, static_cast<std::size_t>(row.line),
                                 std::array{row.shiroA, row.shiroB, row.routeKind}));
}

const ShiroConnectRow ShiroConnectTable::operator[](std::size_t index) const {
    std::array<std::string_view, 3> texts;
    const std::size_t line = UnpackRecord(records[index], texts);
    return ShiroConnectRow{texts[0], texts[1], texts[2], line};
}
