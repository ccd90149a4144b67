// The twenty check sections of the report: each one's number, heading and short title, once,
// for the report, the JSON document and the editor lines alike.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A check section, in report order.
enum class SectionId {
    kDaimyouWithoutShiro,
    kSeveralMasters,
    kSubordinateInFusen,
    kSubordinateAsMaster,
    kTradePortWithoutPartner,
    kTradeShipsWithoutPort,
    kShiroWithoutRoute,
    kRouteGroups,
    kSeaBaseWithoutWaterway,
    kWarshipsWithoutWaterway,
    kScaleAboveMaximum,
    kKokudakaAboveMaximum,
    kEconomyAboveMaximum,
    kMineAboveMaximum,
    kMoreGunsThanAshigaru,
    kNegativeAge,
    kDeathBeforeBirth,
    kMissingOperand,
    kUnusedVariables,
    kBgm,
};

inline constexpr int kSectionCount = 20;

struct SectionRow {
    SectionId id;
    int number;                // 1 to kSectionCount, its place in the report
    std::string_view heading;  // the heading line exactly as the report writes it
    std::string_view title;    // the short title of the README's list of the checks
};

// The sections in report order: section n is kSections[n - 1].
inline constexpr std::array<SectionRow, kSectionCount> kSections = {{
    {SectionId::kDaimyouWithoutShiro, 1, "■城がない大名は次のとおりです。", "城がない大名"},
    {SectionId::kSeveralMasters, 2, "■複数の大名に従属または臣従している大名は次のとおりです。",
     "複数の大名に従属または臣従している大名"},
    {SectionId::kSubordinateInFusen, 3,
     "■従属または臣従しているが、他の大名と不戦同盟関係にある大名は次のとおりです。",
     "従属または臣従しているが、他の大名と不戦同盟関係にある大名"},
    {SectionId::kSubordinateAsMaster, 4,
     "■従属または臣従しているが、他の大名の主家になっている大名は次のとおりです。",
     "従属または臣従しているが、他の大名の主家になっている大名"},
    {SectionId::kTradePortWithoutPartner, 5, "■交易先が設定されていない貿易港は次のとおりです｡ ",
     "交易先が設定されていない貿易港"},
    {SectionId::kTradeShipsWithoutPort, 6,
     "■貿易港ではないが交易船が設定されている城は次のとおりです｡ ",
     "貿易港ではないが交易船が設定されている城"},
    {SectionId::kShiroWithoutRoute, 7, "■経路が設定されていない城は次のとおりです｡ ",
     "経路が設定されていない城"},
    {SectionId::kRouteGroups, 8, "■経路グループが接続されていない内容は次のとおりです｡ ",
     "経路グループが接続されていない内容"},
    {SectionId::kSeaBaseWithoutWaterway, 9, "■水路がないが海上拠点とされている城は次のとおりです｡ ",
     "水路がないが海上拠点とされている城"},
    {SectionId::kWarshipsWithoutWaterway, 10,
     "■水路がないが軍船が設定されている城は次のとおりです｡ ", "水路がないが軍船が設定されている城"},
    {SectionId::kScaleAboveMaximum, 11, "■初期規模が最大規模より大きい城は次のとおりです｡ ",
     "初期規模が最大規模より大きい城"},
    {SectionId::kKokudakaAboveMaximum, 12, "■初期石高が最大石高より大きい城は次のとおりです｡ ",
     "初期石高が最大石高より大きい城"},
    {SectionId::kEconomyAboveMaximum, 13, "■初期経済が最大経済より大きい城は次のとおりです｡ ",
     "初期経済が最大経済より大きい城"},
    {SectionId::kMineAboveMaximum, 14, "■初期鉱山が最大鉱山より大きい城は次のとおりです｡ ",
     "初期鉱山が最大鉱山より大きい城"},
    {SectionId::kMoreGunsThanAshigaru, 15, "■鉄砲数が足軽数より多い武将は次のとおりです｡",
     "鉄砲数が足軽数より多い武将"},
    {SectionId::kNegativeAge, 16, "■シナリオ開始年に年齢がマイナスの武将は次のとおりです｡ ",
     "シナリオ開始年に年齢がマイナスの武将"},
    {SectionId::kDeathBeforeBirth, 17,
     "■没年が生年より前の武将は次のとおりです｡（没年タイプ「不詳」は除く） ",
     "没年が生年より前の武将（没年タイプ「不詳」は除く）"},
    {SectionId::kMissingOperand, 18,
     "■代入・加算・比較を行う条件イベントで、演算式または変数が設定されていないものは次のとおりで"
     "す｡ ",
     "代入・加算・比較を行う条件イベントで、演算式または変数が設定されていないもの"},
    {SectionId::kUnusedVariables, 19,
     "■条件イベントで、値がセットされているが使用されていない変数は次のとおりです｡ ",
     "条件イベントで、値がセットされているが使用されていない変数"},
    {SectionId::kBgm, 20, "■BGM設定の不具合は次のとおりです｡ ", "BGM の重複設定"},
}};

// Each row sits at its id and its number, so that both find it without a search.
constexpr bool SectionsInOrder() {
    for (std::size_t index = 0; index < kSections.size(); ++index) {
        if (static_cast<std::size_t>(kSections[index].id) != index ||
            kSections[index].number != static_cast<int>(index) + 1) {
            return false;
        }
    }
    return true;
}
static_assert(SectionsInOrder());

constexpr const SectionRow& SectionOf(SectionId id) {
    return kSections[static_cast<std::size_t>(id)];
}
