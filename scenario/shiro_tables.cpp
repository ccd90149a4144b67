// The castles, each row's texts packed in the store beside its values.
#include "scenario/shiro_tables.h"

#include <cstring>
#include <type_traits>

#include "scenario/packed_text.h"

// The numbers and flags are copied as the bytes they are: the row is made of plain values, and
// its texts come before and after them.
static_assert(std::is_trivially_copyable_v<ShiroRow> && std::is_standard_layout_v<ShiroRow>);
static_assert(offsetof(ShiroRow, shiroName) < offsetof(ShiroRow, maxScale));

namespace {

constexpr std::string_view ShiroRow::*kTexts[] = {
    &ShiroRow::shiroId,
    &ShiroRow::shiroName,
    &ShiroRow::ownerDaimyou,
};

}  // namespace

void ShiroTable::push_back(const ShiroRow& row) {
    Packed packed;
    std::memcpy(packed.values, reinterpret_cast<const char*>(&row) + kValuesBegin, kValuesSize);
    std::size_t size = 0;
    for (auto column : kTexts) size += PackedSize(row.*column);
    const bool apart = size > kOutOfLine;
    if (apart) {
        size = 0;
        for (auto column : kTexts) size += KeptSize(row.*column);
    }
    const auto line = static_cast<std::size_t>(row.line);
    char* out = texts->Room(1 + LengthSize(line) + size);
    packed.texts = out;
    *out++ = apart ? 1 : 0;
    out = PutLength(line, out);
    for (auto column : kTexts) {
        out = apart ? PutKeptText(*texts, row.*column, out) : PutText(row.*column, out);
    }
    rows.push_back(packed);
}

ShiroRow ShiroTable::operator[](std::size_t index) const {
    const Packed& packed = rows[index];
    const char* in = packed.texts;
    const bool apart = *in++ != 0;
    std::size_t line;
    in = GetLength(in, line);
    const auto get = [&](std::string_view& text) {
        in = apart ? GetKeptText(in, text) : GetText(in, text);
    };
    std::string_view shiroId, shiroName, ownerDaimyou;
    get(shiroId);
    get(shiroName);
    get(ownerDaimyou);
    // The columns set one by one, so that the compiler sees the row written whole instead of
    // zeroing it first.
    ShiroRow row{
        .shiroId = shiroId, .shiroName = shiroName, .ownerDaimyou = ownerDaimyou, .line = line};
    std::memcpy(reinterpret_cast<char*>(&row) + kValuesBegin, packed.values, kValuesSize);
    return row;
}
