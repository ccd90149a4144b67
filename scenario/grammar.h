// The scenario's grammar, written once: the marks of the line rules, the ten sections with their
// openers, and the fields each record rule reads with what the reader makes of each. The reader,
// its failure messages and the editor's requests all read this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The marks of the line rules. A line is normalised first: every TAB and double quote deleted,
// every ":" turned into ",". Then it is cut into fields at every ",".
inline constexpr char kFieldSeparator = ',';
inline constexpr char kAlsoSeparator = ':';
inline constexpr char kTab = '\t';
inline constexpr char kDoubleQuote = '"';
// A line whose trimmed text starts with it is a comment.
inline constexpr std::string_view kCommentMark = "//";
// A line whose field 0, untrimmed, is this closes every open section.
inline constexpr std::string_view kCloser = "}";
// A line whose last field, trimmed, ends with it makes the next line a continuation line.
inline constexpr std::string_view kContinuationMark = "&+";
// The header keys, compared with field 0 trimmed, and the Title key, with field 0 as cut.
inline constexpr std::string_view kStartYearKey = "StartYear";
inline constexpr std::string_view kBgmKey = "BGM";
inline constexpr std::string_view kTitleKey = "Title";
// Every one of it is removed from the event's name, which the line before the Title line gives.
inline constexpr std::string_view kEventNameMark = "{";
// A YES flag is true exactly when the field as cut is this.
inline constexpr std::string_view kYes = "YES";
// The kind of every Message row.
inline constexpr std::string_view kMessageKind = "MESSAGE";

// Whether normalising a line deletes c.
constexpr bool IsDeletedCharacter(char c) { return c == kTab || c == kDoubleQuote; }

// The ten sections, by the places of their openers and open flags.
namespace scenario_section {
enum Section : std::size_t {
    kDaimyou,
    kDoumei,
    kShiro,
    kShiroConnect,
    kBushou,
    kTradingPartner,
    kTradingPort,
    kCondition,
    kMessage,
    kHappening,
    kSectionCount
};
}  // namespace scenario_section

// The tables whose rows define ids that fields of other rows name.
enum class IdTable : std::uint8_t { kDaimyou, kShiro, kBushou };
inline constexpr std::size_t kIdTableCount = 3;

// How the reader takes a field's text.
enum class FieldReading : std::uint8_t {
    kTrimmed,        // its spaces around it dropped: ids, kinds, keywords, an event's texts
    kAsCut,          // exactly as cut, its spaces kept: names
    kWithoutMarks,   // every "&+" removed, left to right, then trimmed
    kLenientNumber,  // a 32-bit number read leniently: spaces ignored, &H and &O, 0 for text
    kYesFlag,        // true exactly when the field as cut is "YES"
};

// What a field is to the ids of the tables.
enum class FieldRole : std::uint8_t {
    kNone,
    kDefines,  // the id of its row, in its table
    kNames,    // an id of a row of another table, which the checks compare with it
};

struct FieldRule {
    std::uint32_t index;       // its number in the line, from 0
    std::string_view column;   // the column of the table it fills
    std::string_view caption;  // what it means, in Japanese
    FieldReading reading;
    FieldRole role = FieldRole::kNone;
    IdTable table = IdTable::kDaimyou;  // the table it defines or names an id of
    bool namesRow = false;              // part of the row's name in an outline
    bool andAfter = false;              // the rule reads every field after it the same way
};

struct SectionRule {
    scenario_section::Section section;
    std::string_view keyword;   // "Shiro"
    std::string_view opener;    // a line whose field 0, trimmed, is this opens the section
    std::string_view lineName;  // how messages name the section's lines: "城（Shiro）"
    std::uint32_t exactFields;  // 0, or the only field count of a line its rule takes
    std::span<const FieldRule> fields;
};

// The fields of each section's rows, by their numbers in a line.
namespace daimyou_field {
enum : std::uint32_t { kDaimyouId = 0, kDaimyouName = 1 };
}
namespace doumei_field {
enum : std::uint32_t { kFirstDaimyou = 0, kRelation = 1, kSecondDaimyou = 2, kFieldCount = 3 };
}
namespace shiro_field {
enum : std::uint32_t {
    kShiroId = 0,
    kShiroName = 1,
    kMaxScale = 3,
    kInitialScale = 4,
    kMaxKokudaka = 7,
    kInitialKokudaka = 8,
    kMaxEconomy = 9,
    kInitialEconomy = 10,
    kMaxMine = 11,
    kInitialMine = 12,
    kIsTradePort = 13,
    kTradeShips = 14,
    kWarships = 15,
    kIsSeaBase = 16,
    kOwnerDaimyou = 19,
};
}
namespace route_field {
enum : std::uint32_t { kShiroA = 0, kShiroB = 1, kRouteKind = 2 };
}
namespace bushou_field {
enum : std::uint32_t {
    kBushouId = 0,
    kBushouName = 1,
    kAshigaru = 10,
    kGuns = 11,
    kBirthYear = 12,
    kDeathYear = 13,
    kDeathYearType = 14,
    kAgeCheckExempt = 15,
};
}
namespace partner_field {
enum : std::uint32_t { kPartnerId = 0, kPartnerName = 1 };
}
namespace port_field {
// Field 0 of a TradingPort line is not read.
enum : std::uint32_t { kFirstShiro = 1 };
}  // namespace port_field
namespace condition_field {
enum : std::uint32_t {
    kKind = 0,
    kParam1 = 1,
    kParam2 = 2,
    kParam3 = 3,
    // A condition's field 4 stands where a happening's field 5 does.
    kParam5 = 4,
    kVariable = 5,
    kExpression = 6,
};
}
namespace message_field {
enum : std::uint32_t { kMessageText = 0 };
}
namespace happening_field {
enum : std::uint32_t {
    kKind = 0,
    kParam1 = 1,
    kParam2 = 2,
    kParam3 = 3,
    kParam4 = 4,
    kParam5 = 5,
    kParam6 = 6,
    kVariable = 7,
    kExpression = 8,
};
}
namespace title_field {
enum : std::uint32_t { kTitle = 1 };
}
// A header key's value: the StartYear, the BGM's file.
namespace header_field {
enum : std::uint32_t { kValue = 1 };
}

namespace grammar_rows {

using enum FieldReading;
using enum FieldRole;

inline constexpr FieldRule kDaimyouFields[] = {
    {daimyou_field::kDaimyouId, "daimyouId", "大名ID", kTrimmed, kDefines, IdTable::kDaimyou, true},
    {daimyou_field::kDaimyouName, "daimyouName", "大名家の名前", kAsCut, kNone, {}, true},
};
inline constexpr FieldRule kDoumeiFields[] = {
    {doumei_field::kFirstDaimyou, "masterId", "大名ID（従属・臣従では主家）", kTrimmed, kNames,
     IdTable::kDaimyou, true},
    {doumei_field::kRelation,
     "relation",
     "関係（FUSEN 不戦同盟・JUUZOKU 従属・SHINJUU 臣従）",
     kTrimmed,
     kNone,
     {},
     true},
    {doumei_field::kSecondDaimyou, "subordinateId", "大名ID（従属・臣従では従う大名）", kTrimmed,
     kNames, IdTable::kDaimyou, true},
};
inline constexpr FieldRule kShiroFields[] = {
    {shiro_field::kShiroId, "shiroId", "城ID", kTrimmed, kDefines, IdTable::kShiro, true},
    {shiro_field::kShiroName, "shiroName", "城の名前", kAsCut, kNone, {}, true},
    {shiro_field::kMaxScale, "maxScale", "最大規模", kLenientNumber},
    {shiro_field::kInitialScale, "initialScale", "初期規模", kLenientNumber},
    {shiro_field::kMaxKokudaka, "maxKokudaka", "最大石高", kLenientNumber},
    {shiro_field::kInitialKokudaka, "initialKokudaka", "初期石高", kLenientNumber},
    {shiro_field::kMaxEconomy, "maxEconomy", "最大経済", kLenientNumber},
    {shiro_field::kInitialEconomy, "initialEconomy", "初期経済", kLenientNumber},
    {shiro_field::kMaxMine, "maxMine", "最大鉱山", kLenientNumber},
    {shiro_field::kInitialMine, "initialMine", "初期鉱山", kLenientNumber},
    {shiro_field::kIsTradePort, "isTradePort", "貿易港", kYesFlag},
    {shiro_field::kTradeShips, "tradeShips", "交易船", kLenientNumber},
    {shiro_field::kWarships, "warships", "軍船", kLenientNumber},
    {shiro_field::kIsSeaBase, "isSeaBase", "海上拠点", kYesFlag},
    {shiro_field::kOwnerDaimyou, "ownerDaimyou", "城主の大名ID", kTrimmed, kNames,
     IdTable::kDaimyou},
};
inline constexpr FieldRule kRouteFields[] = {
    {route_field::kShiroA, "shiroA", "経路の一方の城ID", kTrimmed, kNames, IdTable::kShiro, true},
    {route_field::kShiroB, "shiroB", "経路のもう一方の城ID", kTrimmed, kNames, IdTable::kShiro,
     true},
    {route_field::kRouteKind, "routeKind", "経路の種類（SEA は水路）", kTrimmed},
};
inline constexpr FieldRule kBushouFields[] = {
    {bushou_field::kBushouId, "bushouId", "武将ID", kTrimmed, kDefines, IdTable::kBushou, true},
    {bushou_field::kBushouName, "bushouName", "武将の名前", kAsCut, kNone, {}, true},
    {bushou_field::kAshigaru, "ashigaru", "足軽数", kLenientNumber},
    {bushou_field::kGuns, "guns", "鉄砲数", kLenientNumber},
    {bushou_field::kBirthYear, "birthYear", "生年", kLenientNumber},
    {bushou_field::kDeathYear, "deathYear", "没年", kLenientNumber},
    {bushou_field::kDeathYearType, "deathYearType", "没年タイプ（UNKNOWN は不詳）", kTrimmed},
    {bushou_field::kAgeCheckExempt, "ageCheckExempt", "年齢の確認の除外（0 以外で除外）",
     kLenientNumber},
};
inline constexpr FieldRule kPartnerFields[] = {
    {partner_field::kPartnerId, "partnerId", "交易相手ID", kTrimmed, kNone, {}, true},
    {partner_field::kPartnerName, "partnerName", "交易相手の名前", kAsCut, kNone, {}, true},
};
inline constexpr FieldRule kPortFields[] = {
    {port_field::kFirstShiro, "tradingPortList", "交易先のある貿易港の城ID", kWithoutMarks, kNames,
     IdTable::kShiro, true, true},
};
inline constexpr FieldRule kConditionFields[] = {
    {condition_field::kKind, "kind", "条件の種類", kTrimmed, kNone, {}, true},
    {condition_field::kParam1, "param1", "引数1", kTrimmed},
    {condition_field::kParam2, "param2", "引数2", kTrimmed},
    {condition_field::kParam3, "param3", "引数3", kTrimmed},
    {condition_field::kParam5, "param5", "引数4", kTrimmed},
    {condition_field::kVariable, "variable", "変数", kTrimmed, kNone, {}, true},
    {condition_field::kExpression, "expression", "式", kTrimmed},
};
inline constexpr FieldRule kMessageFields[] = {
    {message_field::kMessageText, "messageText", "メッセージ", kTrimmed, kNone, {}, true},
};
inline constexpr FieldRule kHappeningFields[] = {
    {happening_field::kKind, "kind", "結果の種類", kTrimmed, kNone, {}, true},
    {happening_field::kParam1, "param1", "引数1", kTrimmed},
    {happening_field::kParam2, "param2", "引数2", kTrimmed},
    {happening_field::kParam3, "param3", "引数3", kTrimmed},
    {happening_field::kParam4, "param4", "引数4", kTrimmed},
    {happening_field::kParam5, "param5", "引数5", kTrimmed},
    {happening_field::kParam6, "param6", "引数6", kTrimmed},
    {happening_field::kVariable, "variable", "変数", kTrimmed, kNone, {}, true},
    {happening_field::kExpression, "expression", "式", kTrimmed},
};
inline constexpr FieldRule kTitleFields[] = {
    {title_field::kTitle, "eventTitle", "イベントのタイトル", kTrimmed},
};

}  // namespace grammar_rows

// The sections in the order of their open flags, which is also the order in which their record
// rules apply to a line.
inline constexpr std::array<SectionRule, scenario_section::kSectionCount> kSectionRules = {{
    {scenario_section::kDaimyou, "Daimyou", "Daimyou {", "大名（Daimyou）", 0,
     grammar_rows::kDaimyouFields},
    {scenario_section::kDoumei, "Doumei", "Doumei {", "同盟（Doumei）", doumei_field::kFieldCount,
     grammar_rows::kDoumeiFields},
    {scenario_section::kShiro, "Shiro", "Shiro {", "城（Shiro）", 0, grammar_rows::kShiroFields},
    {scenario_section::kShiroConnect, "ShiroConnect", "ShiroConnect {", "経路（ShiroConnect）", 0,
     grammar_rows::kRouteFields},
    {scenario_section::kBushou, "Bushou", "Bushou {", "武将（Bushou）", 0,
     grammar_rows::kBushouFields},
    {scenario_section::kTradingPartner, "TradingPartner", "TradingPartner {",
     "交易相手（TradingPartner）", 0, grammar_rows::kPartnerFields},
    {scenario_section::kTradingPort, "TradingPort", "TradingPort {", "貿易港（TradingPort）", 0,
     grammar_rows::kPortFields},
    {scenario_section::kCondition, "Condition", "Condition {", "条件（Condition）", 0,
     grammar_rows::kConditionFields},
    {scenario_section::kMessage, "Message", "Message {", "メッセージ（Message）", 0,
     grammar_rows::kMessageFields},
    {scenario_section::kHappening, "Happening", "Happening {", "ハプニング（Happening）", 0,
     grammar_rows::kHappeningFields},
}};

// The Title line's rule, which no section guards.
inline constexpr SectionRule kTitleRule = {
    scenario_section::kSectionCount, "Title", "", "タイトル（Title）", 0,
    grammar_rows::kTitleFields};

// The relation keywords of a Doumei line.
inline constexpr std::string_view kFusenKeyword = "FUSEN";
inline constexpr std::string_view kJuuzokuKeyword = "JUUZOKU";
inline constexpr std::string_view kShinjuuKeyword = "SHINJUU";

constexpr const SectionRule& RuleOf(scenario_section::Section section) {
    return kSectionRules[section];
}

// The fewest fields a line must have for the rule to read it: a shorter line fails. Fields that
// the rule reads with all after them need not be there.
constexpr std::uint32_t FieldsNeeded(const SectionRule& rule) {
    std::uint32_t needed = 0;
    for (const FieldRule& field : rule.fields) {
        if (!field.andAfter && field.index + 1 > needed) needed = field.index + 1;
    }
    return needed;
}

// The rule of field index of a line that rule takes, or null where the rule does not read it.
constexpr const FieldRule* FieldRuleAt(const SectionRule& rule, std::size_t index) {
    for (const FieldRule& field : rule.fields) {
        if (field.index == index || (field.andAfter && index > field.index)) return &field;
    }
    return nullptr;
}

// The openers in the order of the open flags.
inline constexpr std::array<std::string_view, scenario_section::kSectionCount> kSectionOpeners =
    [] {
        std::array<std::string_view, scenario_section::kSectionCount> openers{};
        for (std::size_t i = 0; i < openers.size(); ++i) openers[i] = kSectionRules[i].opener;
        return openers;
    }();

// Each rule sits at its section's place, opens with its keyword, one space and "{", and lists
// its fields in line order.
static_assert([] {
    for (std::size_t i = 0; i < kSectionRules.size(); ++i) {
        const SectionRule& rule = kSectionRules[i];
        if (rule.section != i || rule.opener.size() != rule.keyword.size() + 2 ||
            !rule.opener.starts_with(rule.keyword) || !rule.opener.ends_with(" {")) {
            return false;
        }
        for (std::size_t f = 1; f < rule.fields.size(); ++f) {
            if (rule.fields[f].index <= rule.fields[f - 1].index) return false;
        }
    }
    return true;
}());

// The table's name in the editor's messages: 大名, 城, 武将.
std::string_view IdTableName(IdTable table);

// A field's text as the reader takes it for reading as text (trimmed, as cut, or without its
// "&+" marks and trimmed); scratch holds it where marks were removed.
std::string_view FieldText(FieldReading reading, std::string_view cut, std::string& scratch);

// "シナリオに大名（Daimyou）の行が一つもありません。": the failure of a check that needs rows of
// the section and finds none.
std::string NoLinesMessage(scenario_section::Section section);
