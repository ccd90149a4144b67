// The record rules of the sections: each turns one line's fields into rows of its tables.
#include "scenario/record_rules.h"

#include "scenario/check_error.h"
#include "scenario/grammar.h"
#include "scenario/numbers.h"
#include "scenario/text.h"

namespace {

using namespace scenario_section;

// What a line is called in failure messages, and how many fields its rule reads.
struct LineKind {
    // Opens the failure texts, right before "の行".
    std::string_view name;
    // A minimum: a line with more fields passes, and the surplus is ignored.
    std::size_t fieldsNeeded;
};

// Takes both parts from the grammar's rule, so the count a rule demands and the name it reports
// cannot drift from the grammar.
constexpr LineKind KindOf(const SectionRule& rule) { return {rule.lineName, FieldsNeeded(rule)}; }

constexpr LineKind kDaimyouLine = KindOf(RuleOf(kDaimyou));
constexpr LineKind kShiroLine = KindOf(RuleOf(kShiro));
constexpr LineKind kShiroConnectLine = KindOf(RuleOf(kShiroConnect));
constexpr LineKind kTradingPartnerLine = KindOf(RuleOf(kTradingPartner));
constexpr LineKind kBushouLine = KindOf(RuleOf(kBushou));
constexpr LineKind kConditionLine = KindOf(RuleOf(kCondition));
constexpr LineKind kHappeningLine = KindOf(RuleOf(kHappening));
// Title has a rule of its own and no section: the reader applies it by field 0, whichever sections
// are open.
constexpr LineKind kTitleLine = KindOf(kTitleRule);

// Reports the count needed beside the count found; for a rule of 3 fields and a line of 2 the text
// names 3 and 2.
[[noreturn]] void FailOnFields(const RecordLine& line, const LineKind& kind) {
    FailAtLine(line.number, std::string(kind.name) + "の行にはフィールドが" +
                                std::to_string(kind.fieldsNeeded) + "個必要ですが、" +
                                std::to_string(line.fields.size()) + "個しかありません。");
}

// The test in the rule, the failure out of line.
void RequireFields(const RecordLine& line, const LineKind& kind) {
    // Must come before a rule indexes the line's fields, since the reads after it do not test the
    // index again.
    if (line.fields.size() < kind.fieldsNeeded) FailOnFields(line, kind);
}

// The index is printed as it stands, counted from 0: index 2 is the line's third field.
[[noreturn]] void FailOnNumber(const RecordLine& line, std::size_t index, const LineKind& kind) {
    FailAtLine(line.number, std::string(kind.name) + "の行のフィールド" + std::to_string(index) +
                                "の数値「" + Excerpt(line.fields[index]) + "」" +
                                std::string(kBeyond32Bits));
}

// Inlined into the rules, which read many numbers a line: the plain path is a few
// instructions a digit, and a call would cost as much again.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline std::int32_t
Number(const RecordLine& line, std::size_t index, const LineKind& kind) {
    std::optional<std::int32_t> value = ParseLenientNumber(line.fields[index]);
    // An empty result is reported as a value beyond 32 bits, the one cause this message knows.
    if (!value) FailOnNumber(line, index, kind);
    return *value;
}

// For tables whose rows hold the view they are given: the text goes through tables.Keep because
// the line's own text does not outlast the reading of the line.
std::string_view Trimmed(ScenarioTables& tables, const RecordLine& line, std::size_t index) {
    return tables.Keep(Trim(line.fields[index]));
}

// As Trimmed, but spaces around the text stay part of it; used for names.
std::string_view Untrimmed(ScenarioTables& tables, const RecordLine& line, std::size_t index) {
    return tables.Keep(line.fields[index]);
}

// An exact comparison without trimming: kYes with a space beside it is false, as is an empty
// field. No value fails the line.
bool YesFlag(const RecordLine& line, std::size_t index) { return line.fields[index] == kYes; }

// Every event row starts from its event's name and title; the rest is the section's own. Its
// views are into the line: the event table keeps copies.
EventRow NewEventRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                     const ReadLimits& limits) {
    // One line adds one event row, so the present size is the count to test: with maxCount 3,
    // sizes 0 to 2 pass and size 3 fails.
    CheckRoomFor(tables.eventTable.size(), limits, line.number, "イベントの行");
    EventRow row;
    // Name and title are both empty until a first Title line has set them.
    row.eventName = event.name;
    row.eventTitle = event.title;
    row.line = line.number;
    return row;
}

// Trims without keeping a copy, so the result lives no longer than the line; only for rows whose
// table copies its texts.
std::string_view Field(const RecordLine& line, std::size_t index) {
    return Trim(line.fields[index]);
}

}  // namespace

void FailOnRoom(const ReadLimits& limits, std::uint64_t lineNumber, std::string_view what) {
    FailAtLine(lineNumber, std::string(what) + "の数が上限の" + std::to_string(limits.maxCount) +
                               "を超えます。");
}

void AddDaimyouRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    // The field test goes first, so a line that is both short and beyond the limit is reported as
    // short. The room test precedes Trimmed and Untrimmed, so a refused row stores no text.
    RequireFields(line, kDaimyouLine);
    CheckRoomFor(tables.daimyouTable.size(), limits, line.number, "大名（Daimyou）の行");
    tables.daimyouTable.push_back({Trimmed(tables, line, daimyou_field::kDaimyouId),
                                   Untrimmed(tables, line, daimyou_field::kDaimyouName),
                                   line.number});
}

// Makes no field test of its own: the reader calls it only when the field count equals the Doumei
// rule's exactFields. The keyword must match exactly once trimmed.
bool AddRelation(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    using namespace doumei_field;
    std::string_view keyword = Trim(line.fields[kRelation]);
    if (keyword == kFusenKeyword) {
        // Both ids of the line are room for two entries.
        CheckRoomFor(tables.fusenMembers.size() + 1, limits, line.number,
                     "不戦同盟（FUSEN）の大名");
        // Members are stored flat, two neighbouring entries a line. With maxCount 5 and 4 entries
        // held, the test sees 5 and fails, as the pair would make 6.
        tables.fusenMembers.push_back(Trimmed(tables, line, kFirstDaimyou));
        tables.fusenMembers.push_back(Trimmed(tables, line, kSecondDaimyou));
        return true;
    }
    if (keyword == kJuuzokuKeyword || keyword == kShinjuuKeyword) {
        CheckRoomFor(tables.subordinationTies.size(), limits, line.number,
                     "従属・臣従（JUUZOKU・SHINJUU）の行");
        // Both keywords give the same kind of tie and the row does not tell which it was; the
        // order of the two ids is kept.
        tables.subordinationTies.push_back(
            {Trimmed(tables, line, kFirstDaimyou), Trimmed(tables, line, kSecondDaimyou)});
        return true;
    }
    // Any other keyword is passed over without a failure, and the reader then does not count the
    // line as having given rows.
    return false;
}

void AddShiroRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    RequireFields(line, kShiroLine);
    CheckRoomFor(tables.shiroTable.size(), limits, line.number, "城（Shiro）の行");
    // Its views are into the line: the castle table keeps copies.
    using namespace shiro_field;
    ShiroRow row;
    row.shiroId = Trim(line.fields[kShiroId]);
    // Unlike the id, the name keeps its surrounding spaces.
    row.shiroName = line.fields[kShiroName];
    // The numbers are read in turn and the first that does not fit ends the rule, so a line with
    // several bad numbers reports just one.
    row.maxScale = Number(line, kMaxScale, kShiroLine);
    row.initialScale = Number(line, kInitialScale, kShiroLine);
    row.maxKokudaka = Number(line, kMaxKokudaka, kShiroLine);
    row.initialKokudaka = Number(line, kInitialKokudaka, kShiroLine);
    row.maxEconomy = Number(line, kMaxEconomy, kShiroLine);
    row.initialEconomy = Number(line, kInitialEconomy, kShiroLine);
    row.maxMine = Number(line, kMaxMine, kShiroLine);
    row.initialMine = Number(line, kInitialMine, kShiroLine);
    row.isTradePort = YesFlag(line, kIsTradePort);
    row.tradeShips = Number(line, kTradeShips, kShiroLine);
    row.warships = Number(line, kWarships, kShiroLine);
    row.isSeaBase = YesFlag(line, kIsSeaBase);
    row.ownerDaimyou = Trim(line.fields[kOwnerDaimyou]);
    row.line = line.number;
    // Appended only when every number has been read, so a failing line leaves no half-filled
    // castle.
    tables.shiroTable.push_back(row);
}

void AddShiroConnectRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    RequireFields(line, kShiroConnectLine);
    CheckRoomFor(tables.shiroConnectTable.size(), limits, line.number, "経路（ShiroConnect）の行");
    // Its views are into the line: the route table keeps copies.
    using namespace route_field;
    tables.shiroConnectTable.push_back(
        {Field(line, kShiroA), Field(line, kShiroB), Field(line, kRouteKind), line.number});
}

void AddBushouRow(ScenarioTables& tables, const RecordLine& line, const ReadLimits& limits) {
    RequireFields(line, kBushouLine);
    CheckRoomFor(tables.bushouTable.size(), limits, line.number, "武将（Bushou）の行");
    // Its views are into the line: the general table keeps copies.
    using namespace bushou_field;
    // Filled in full before it is appended; a number that fails leaves the table as it was.
    BushouRow row;
    row.bushouId = Trim(line.fields[kBushouId]);
    row.bushouName = line.fields[kBushouName];
    row.ashigaru = Number(line, kAshigaru, kBushouLine);
    row.guns = Number(line, kGuns, kBushouLine);
    row.birthYear = Number(line, kBirthYear, kBushouLine);
    row.deathYear = Number(line, kDeathYear, kBushouLine);
    row.deathYearType = Trim(line.fields[kDeathYearType]);
    // Read as a number, not through YesFlag: text beyond 32 bits fails the line here, where a flag
    // would just be false.
    row.ageCheckExempt = Number(line, kAgeCheckExempt, kBushouLine);
    row.line = line.number;
    tables.bushouTable.push_back(row);
}

void AddTradingPartnerRow(ScenarioTables& tables, const RecordLine& line,
                          const ReadLimits& limits) {
    RequireFields(line, kTradingPartnerLine);
    CheckRoomFor(tables.tradingPartnerTable.size(), limits, line.number,
                 "交易相手（TradingPartner）の行");
    // These rows carry no line number, unlike those of the daimyou table.
    tables.tradingPartnerTable.push_back({Trimmed(tables, line, partner_field::kPartnerId),
                                          Untrimmed(tables, line, partner_field::kPartnerName)});
}

// One line gives an entry for each field from kFirstShiro on, so there is no fixed count to
// require. The reader also suspends its continuation test while this section is open.
void AddTradingPortEntries(ScenarioTables& tables, const RecordLine& line,
                           const ReadLimits& limits) {
    std::string scratch;
    line.fields.ForEachFrom(port_field::kFirstShiro, [&](std::string_view field) {
        // Tested per field, so the limit can strike midway: with maxCount 5 and 4 entries held, a
        // line of three adds one and then fails. The tolerant reader cuts the list back to its
        // size before the line.
        CheckRoomFor(tables.tradingPortList.size(), limits, line.number,
                     "貿易港（TradingPort）の項目");
        tables.tradingPortList.push_back(FieldText(FieldReading::kWithoutMarks, field, scratch));
    });
}

void ApplyTitleRule(CurrentEvent& event, const RecordLine& line,
                    std::string_view previousLastField) {
    // Tested before event is touched, so a short Title line leaves the former event in force.
    RequireFields(line, kTitleLine);
    // The marks go first and the trimming follows, so spaces that stood inside the marks are
    // dropped too. Blank lines and comments do not count as the previous line; for a Title on the
    // first line read, the name is empty.
    event.name = Trim(RemoveAll(previousLastField, kEventNameMark));
    event.title = Trim(line.fields[title_field::kTitle]);
}

void AddConditionRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                     const ReadLimits& limits) {
    RequireFields(line, kConditionLine);
    // The reader applies a Title rule before the event sections, so a Title line inside an open
    // section already gives a row tagged with the new event.
    EventRow row = NewEventRow(tables, event, line, limits);
    using namespace condition_field;
    row.kind = Field(line, kKind);
    row.param1 = Field(line, kParam1);
    row.param2 = Field(line, kParam2);
    row.param3 = Field(line, kParam3);
    // param4 and param6 are not set by this rule; they keep the values a new EventRow has.
    row.param5 = Field(line, kParam5);
    row.variable = Field(line, kVariable);
    row.expression = Field(line, kExpression);
    tables.eventTable.push_back(row);
}

void AddMessageRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                   const ReadLimits& limits) {
    // Each line becomes a row of its own; the texts of successive lines are not joined.
    EventRow row = NewEventRow(tables, event, line, limits);
    // The kind is the fixed kMessageKind, not a field of the line, which tells these rows from the
    // others in the shared event table.
    row.kind = kMessageKind;
    row.messageText = Field(line, message_field::kMessageText);
    tables.eventTable.push_back(row);
}

void AddHappeningRow(ScenarioTables& tables, const CurrentEvent& event, const RecordLine& line,
                     const ReadLimits& limits) {
    RequireFields(line, kHappeningLine);
    // Comes after the field test, so a short line is reported as such even when the table is full.
    EventRow row = NewEventRow(tables, event, line, limits);
    using namespace happening_field;
    row.kind = Field(line, kKind);
    row.param1 = Field(line, kParam1);
    row.param2 = Field(line, kParam2);
    row.param3 = Field(line, kParam3);
    row.param4 = Field(line, kParam4);
    row.param5 = Field(line, kParam5);
    row.param6 = Field(line, kParam6);
    row.variable = Field(line, kVariable);
    row.expression = Field(line, kExpression);
    // Condition, message and happening rows go into this one table in the order they are read.
    tables.eventTable.push_back(row);
}
