// A seeded generator of small, awkward scenario tables: repeated and near-equal ids, empty tables,
// values at every comparison boundary, and event rows that set, use and mention variables.
#include "tests/scenario_generator.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"

namespace {

// A seed becomes a set of scenario tables, filled from fixed pools of awkward texts and numbers,
// or the same tables written out as CP932 text with about a tenth of the lines damaged.
// GenerateScenario fills the tables; GenerateScenarioText passes them through LinesOf and Damage.
// All choices come from Dice, so a seed gives the same result again, but adding, removing or
// reordering a single draw changes what existing seeds produce. Texts that are temporary or belong
// to one scenario's vocabulary go through tables.Keep before a row refers to them, while pool
// entries are assigned directly because the pools live as long as the program.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Draws from std::mt19937, whose output is the same everywhere, and derives every value by plain
// arithmetic, since the standard distributions may differ between libraries.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine(seed) {}

    // A number from 0 to count - 1; the remainder's slight bias does not matter here.
    std::size_t Below(std::size_t count) {
        // The engine's result type may be wider than 32 bits, though its values are not; the cast
        // fixes the width. Count must not be zero, because the remainder would be undefined.
        return static_cast<std::size_t>(static_cast<std::uint32_t>(engine()) % count);
    }
    // Percent(0) is never true and Percent(100) always is; either way one number is drawn.
    bool Percent(std::size_t percent) { return Below(100) < percent; }

    // Returns a reference into the pool, which must not be empty and must outlive the use of the
    // result.
    template <typename T>
    const T& Pick(const std::vector<T>& pool) {
        return pool[Below(pool.size())];
    }
    // One of the first `used` entries of the pool, so that a scenario uses a small alphabet.
    template <typename T>
    const T& PickFirst(const std::vector<T>& pool, std::size_t used) {
        // A used above the pool's size is capped, but it must be at least 1. With used 3,
        // kDaimyouIds offers D1, D2 and d1.
        return pool[Below(used < pool.size() ? used : pool.size())];
    }

    // A row count: now and then none, else from 1 to most.
    std::size_t Rows(std::size_t emptyPercent, std::size_t most) {
        // Rows(4, 12) gives no rows about 4 times in 100 and otherwise 1 to 12. An empty result
        // takes one draw, any other takes two.
        if (Percent(emptyPercent)) return 0;
        return 1 + Below(most);
    }

private:
    std::mt19937 engine;
};

// The order matters, since PickFirst takes a prefix: with one id in use all rows repeat D1, and
// from three on D1 meets d1, which differs only in case. In all these pools, a repeated entry is
// simply drawn more often.
const std::vector<std::string> kDaimyouIds = {"D1", "D2", "d1", "D3", "大名甲", "", "D4"};
// None of these appear in kDaimyouIds, so a reference to one never finds a row. Some are near
// misses, such as d2 for D2 or 大名 for 大名甲.
const std::vector<std::string> kOtherDaimyouIds = {"D9", "d2", "大名", "D10"};
// Outer spaces, an empty name and a name that equals an id.
const std::vector<std::string> kDaimyouNames = {"武田家", " 上杉家", "上杉家 ", "", "織田", "D1"};

// Also used as a prefix: the first four are A, B, C and a.
const std::vector<std::string> kShiroIds = {"A", "B", "C", "a", "D", "城甲", "E", "", "F", "城乙"};
// Ids without a castle row, again close to real ones: 城 is the start of 城甲, and AB joins two ids.
const std::vector<std::string> kOtherShiroIds = {"X", "Y", "x", "城", "AB"};
const std::vector<std::string> kShiroNames = {"甲城", " 乙城", "丙城 ", "", "丁城", "Castle", "A"};
// SEA is listed twice, so that enough routes are sea routes; sea and Sea differ from it only in
// case.
const std::vector<std::string> kRouteKinds = {"SEA", "SEA", "sea", "LAND", "", "Sea", "RIVER"};

const std::vector<std::string> kBushouIds = {"B1", "B2", "b1", "武将甲", ""};
const std::vector<std::string> kBushouNames = {"山本勘助", " 真田幸村 ", "", "Kansuke"};
const std::vector<std::string> kDeathYearTypes = {"UNKNOWN", "UNKNOWN", "unknown", "",
                                                  "KNOWN",   "Unknown", "UNKNOWNX"};

// Both ends of the 32-bit range with their inner neighbours, and small numbers around zero. Zero
// is listed twice, giving it 2 chances in 13.
const std::vector<std::int32_t> kBoundaries = {kMin, kMin + 1, -5, -1,  0,        0,   1,
                                               2,    5,        10, 100, kMax - 1, kMax};
// Zero stands for a scenario without a start year, as LinesOf then writes no StartYear line.
const std::vector<std::int32_t> kStartYears = {0, 0, 1560, 1582, -1, 1, kMin, kMax};
const std::vector<std::int32_t> kExemptions = {0, 0, 0, 0, 1, -1, kMin, kMax};
// LinesOf writes at most three BGM lines, so in text form 10 and kMax look the same as 3.
const std::vector<std::int32_t> kBgmCounts = {0, 0, 1, 1, 2, 3, 3, 10, kMax};

// The three kinds of kSettingKinds are listed twice. Others differ from real-looking kinds by case
// or by a suffix, such as HAPPENING_ADD_X, to catch comparisons that are too loose.
const std::vector<std::string> kEventKinds = {"CONDITION_DAINYUU",
                                              "CONDITION_EQUAL",
                                              "CONDITION_NOT_EQUAL",
                                              "CONDITION_LARGE",
                                              "CONDITION_LARGE_EQUAL",
                                              "CONDITION_SMALL",
                                              "CONDITION_SMALL_EQUAL",
                                              "HAPPENING_DAINYUU",
                                              "HAPPENING_ADD",
                                              "CONDITION_DAINYUU",
                                              "HAPPENING_DAINYUU",
                                              "HAPPENING_ADD",
                                              "condition_equal",
                                              "happening_add",
                                              "Condition_Dainyuu",
                                              "HAPPENING_ADD_X",
                                              "CONDITION_EQUAL2",
                                              "MESSAGE",
                                              "MESSAGE",
                                              "CONDITION_DAIMYOU",
                                              "HAPPENING_WAR",
                                              ""};
const std::vector<std::string> kSettingKinds = {"CONDITION_DAINYUU", "HAPPENING_DAINYUU",
                                                "HAPPENING_ADD"};
// Names with an index, with a space before it, with nothing before it or with a bracket left open.
// Several are parts of others: Fl and lag[2] of Flag[2]-like names, Ab of Abc, 変数 of 変数甲.
const std::vector<std::string> kVariables = {
    "",       "Flag",     "Flag[3]", "Flag [3]", "[3]",      "[",        "Fl",        "Flag[1][2]",
    "Count",  "Count[1]", "Ab",      "Abc",      "DaimyouA", "Daimyou1", "DaimyouB",  "Daimyou2",
    "ShiroA", "Shiro1",   "BushouA", "Bushou1",  "Daimyou",  "変数甲",   "変数甲[2]", "変数",
    "a[b",    "x[",       "[x]y",    "lag[2]",   "ou1",      "数甲",     "u1[1]"};
// All of these are in kVariables too; WordsOf adds them together with a "VARIABLE" parameter.
const std::vector<std::string> kKeywordNames = {"DaimyouA", "Daimyou1", "DaimyouB", "Daimyou2",
                                                "ShiroA",   "Shiro1",   "BushouA",  "Bushou1"};
// Some mention a variable whole, as Flag+1 does, and some only a piece of one, such as Fla or 変数.
const std::vector<std::string> kExpressions = {
    "",     "Flag+1", "Fla",      "Flag [3]+1",     "Count+1", "Abc+1",  "変数甲*2",
    "変数", "1",      "DaimyouA", "Shiro1+Bushou1", "Daimyou", "ShiroA", "[3]",
    "b",    "Count",  "x",        "Bushou",         "A"};
const std::vector<std::string> kParams = {"VARIABLE", "VARIABLE", "variable", "",
                                          "1",        "D1",       "VARIABLES"};
// Names stand directly against Japanese text, with no space to mark where they end.
const std::vector<std::string> kMessageTexts = {
    "Flagを確認せよ", "変数甲が", "", "DaimyouB殿", "Abの話", "hello", "Shiro1", "Count"};
// Event01 is listed again at the end, so it stays frequent even when all the names are in use.
const std::vector<std::string> kEventNames = {"Event01", "Event02", "イベント甲", "", "Event01"};
const std::vector<std::string> kEventTitles = {"Spring muster", "春の陣", " 題 ", ""};

// A value at a boundary, or now and then an ordinary one.
std::int32_t Value(Dice& dice) {
    // Gives -1000 to 1000. The cast comes before the subtraction because an unsigned value would
    // wrap around below zero.
    if (dice.Percent(20)) return static_cast<std::int32_t>(dice.Below(2001)) - 1000;
    return dice.Pick(kBoundaries);
}

// A value at or next to the given one, staying inside the 32-bit range.
std::int32_t Near(Dice& dice, std::int32_t base) {
    // The sum is made in 64 bits, so kMax + 1 does not overflow before it is pulled back to kMax.
    // At either end of the range the base itself therefore comes out twice as often.
    const std::int64_t value = std::int64_t{base} + static_cast<std::int64_t>(dice.Below(3)) - 1;
    if (value < kMin) return kMin;
    if (value > kMax) return kMax;
    return static_cast<std::int32_t>(value);
}

// A pair compared by one check: mostly side by side, sometimes unrelated.
void Pair(Dice& dice, std::int32_t& first, std::int32_t& second) {
    first = Value(dice);
    // Near uses first, so first has to be drawn before it. Around a quarter of the pairs each end
    // up one below, equal and one above; the rest are independent.
    second = dice.Percent(75) ? Near(dice, first) : Value(dice);
}

// About 15 in 100 ids have no matching row. The result is a temporary string, so callers pass it
// to tables.Keep.
std::string DaimyouId(Dice& dice, std::size_t used) {
    if (dice.Percent(15)) return dice.Pick(kOtherDaimyouIds);
    return dice.PickFirst(kDaimyouIds, used);
}

// Works like DaimyouId with fewer unknown ids, 8 in 100.
std::string ShiroId(Dice& dice, std::size_t used) {
    if (dice.Percent(8)) return dice.Pick(kOtherShiroIds);
    return dice.PickFirst(kShiroIds, used);
}

// The few texts that the event rows of one scenario draw on: a small vocabulary makes names that
// are set in one row and mentioned, or not, in the others.
struct EventWords {
    std::vector<std::string> kinds;
    std::vector<std::string> variables;
    std::vector<std::string> expressions;
    std::vector<std::string> params;
    std::vector<std::string> messageTexts;
    // At least 1, since PickFirst cannot choose from zero names.
    std::size_t namesUsed = 1;
};

// Draws 1 to most entries with repeats allowed. The sample is never empty, so it can be given to
// Pick; most must be above zero.
std::vector<std::string> Sample(Dice& dice, const std::vector<std::string>& pool,
                                std::size_t most) {
    std::vector<std::string> sample;
    const std::size_t count = 1 + dice.Below(most);
    for (std::size_t i = 0; i < count; ++i) sample.push_back(dice.Pick(pool));
    return sample;
}

EventWords WordsOf(Dice& dice) {
    EventWords words;
    words.kinds = Sample(dice, kEventKinds, 10);
    words.variables = Sample(dice, kVariables, 8);
    words.expressions = Sample(dice, kExpressions, 8);
    words.params = Sample(dice, kParams, 4);
    // Names that a "VARIABLE" parameter uses, set now and then with the keyword at hand.
    if (dice.Percent(30)) {
        // Two keyword names may form a pair such as DaimyouA and Daimyou1, or be the same name
        // twice.
        words.variables.push_back(dice.Pick(kKeywordNames));
        words.variables.push_back(dice.Pick(kKeywordNames));
        words.params.push_back("VARIABLE");
    }
    words.messageTexts = Sample(dice, kMessageTexts, 4);
    // With a value of 1 all event rows are called Event01; 5 allows the whole pool.
    words.namesUsed = 1 + dice.Below(kEventNames.size());
    return words;
}

std::string Expression(Dice& dice, const EventWords& words) {
    std::string expression = dice.Pick(words.expressions);
    // Chains two expressions, so Flag+1 and Count become Flag+1+Count.
    if (dice.Percent(20)) expression += "+" + dice.Pick(words.expressions);
    return expression;
}

// The words belong to the caller, so texts picked from them are kept in the tables, while names,
// titles and kinds from the pools are not. Columns that are not filled keep their default value.
EventRow EventOf(Dice& dice, const EventWords& words, ScenarioTables& tables) {
    EventRow row;
    row.eventName = dice.PickFirst(kEventNames, words.namesUsed);
    row.eventTitle = dice.Pick(kEventTitles);
    // A third of the rows set a variable, so that most scenarios have names to look for.
    if (dice.Percent(35)) {
        row.kind = dice.Pick(kSettingKinds);
    } else {
        // Mostly one of this scenario's few kinds, so kinds repeat between rows; one time in five
        // any kind from the full list.
        row.kind = dice.Percent(80) ? tables.Keep(dice.Pick(words.kinds)) : dice.Pick(kEventKinds);
    }
    // Now and then every column is filled, whatever section the kind belongs to.
    const bool everything = dice.Percent(15);
    const bool message = row.kind == "MESSAGE";
    // rfind with position 0 tests for a prefix. happening_add counts as a happening as well, but
    // no mixed-case spelling would.
    const bool happening =
        row.kind.rfind("HAPPENING", 0) == 0 || row.kind.rfind("happening", 0) == 0;
    if (everything || message) row.messageText = tables.Keep(dice.Pick(words.messageTexts));
    if (everything || !message) {
        // These are the columns that LinesOf writes for a condition; a happening adds param4 and
        // param6 below.
        row.param1 = tables.Keep(dice.Pick(words.params));
        row.param2 = tables.Keep(dice.Pick(words.params));
        row.param3 = tables.Keep(dice.Pick(words.params));
        row.param5 = tables.Keep(dice.Pick(words.params));
        row.variable = tables.Keep(dice.Pick(words.variables));
        row.expression = tables.Keep(Expression(dice, words));
    }
    if (everything || (!message && happening)) {
        row.param4 = tables.Keep(dice.Pick(words.params));
        row.param6 = tables.Keep(dice.Pick(words.params));
    }
    return row;
}

// Joins the fields with ",".
std::string Joined(const std::vector<std::string>& fields) {
    // An empty list gives an empty line instead of reading a first field that is not there.
    std::string line = fields.empty() ? std::string() : fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) line += "," + fields[i];
    return line;
}

// The two Text overloads let the row writers below treat text and number columns alike.
std::string Text(std::string_view text) { return std::string(text); }
std::string Text(std::int32_t value) { return std::to_string(value); }
std::string Flag(bool flag) { return flag ? "YES" : "NO"; }

// The lines (UTF-8, without line ends) that read into tables like these.
std::vector<std::string> LinesOf(const ScenarioTables& tables) {
    std::vector<std::string> lines;
    if (tables.startYear != 0) lines.push_back("StartYear:" + Text(tables.startYear));
    // Writes the opening line, one line per row and the closing brace. An empty table still gets
    // its opener and brace, so the section is present without rows.
    const auto section = [&](const char* opener, const auto& rows, auto line) {
        lines.push_back(opener);
        for (const auto& row : rows) lines.push_back(line(row));
        lines.push_back("}");
    };
    section("Daimyou {", tables.daimyouTable, [](const DaimyouRow& row) {
        return Text(row.daimyouId) + "," + Text(row.daimyouName);
    });
    // Two tables share this section, which is why it is written by hand and not through section.
    lines.push_back("Doumei {");
    for (const SubordinationTie& tie : tables.subordinationTies) {
        lines.push_back(Text(tie.masterId) + ",JUUZOKU," + Text(tie.subordinateId));
    }
    // The flat list is written two members to a line, so an odd last one is dropped: three entries
    // give one line. Testing i + 1 instead of size() - 1 avoids wrapping around when the list is
    // empty.
    for (std::size_t i = 0; i + 1 < tables.fusenMembers.size(); i += 2) {
        lines.push_back(Text(tables.fusenMembers[i]) + ",FUSEN," +
                        Text(tables.fusenMembers[i + 1]));
    }
    lines.push_back("}");
    section("Shiro {", tables.shiroTable, [](const ShiroRow& row) {
        // The row needs all 20 fields in this order; a "0" fills each column that the tables do
        // not hold.
        return Joined({Text(row.shiroId),
                       Text(row.shiroName),
                       "0",
                       Text(row.maxScale),
                       Text(row.initialScale),
                       "0",
                       "0",
                       Text(row.maxKokudaka),
                       Text(row.initialKokudaka),
                       Text(row.maxEconomy),
                       Text(row.initialEconomy),
                       Text(row.maxMine),
                       Text(row.initialMine),
                       Flag(row.isTradePort),
                       Text(row.tradeShips),
                       Text(row.warships),
                       Flag(row.isSeaBase),
                       "0",
                       "0",
                       Text(row.ownerDaimyou)});
    });
    section("ShiroConnect {", tables.shiroConnectTable, [](const ShiroConnectRow& row) {
        return Joined({Text(row.shiroA), Text(row.shiroB), Text(row.routeKind)});
    });
    section("TradingPartner {", tables.tradingPartnerTable, [](const TradingPartnerRow& row) {
        return Text(row.partnerId) + "," + Text(row.partnerName);
    });
    lines.push_back("TradingPort {");
    // All ports go on one line after the word Port. An empty entry leaves two commas together, so
    // A, empty and B give Port,A,,B.
    std::string port = "Port";
    for (std::string_view entry : tables.tradingPortList) port += "," + Text(entry);
    lines.push_back(port);
    lines.push_back("}");
    section("Bushou {", tables.bushouTable, [](const BushouRow& row) {
        // Sixteen fields, eight of them fillers between the name and the ashigaru count.
        return Joined({Text(row.bushouId), Text(row.bushouName), "0", "0", "0", "0", "0", "0", "0",
                       "0", Text(row.ashigaru), Text(row.guns), Text(row.birthYear),
                       Text(row.deathYear), Text(row.deathYearType), Text(row.ageCheckExempt)});
    });
    std::string_view eventName;
    std::string_view eventTitle;
    for (std::size_t i = 0; i < tables.eventTable.size(); ++i) {
        const EventRow row = tables.eventTable[i];
        // Neighbouring rows with the same name and title share one event block. The test for the
        // first row is needed because both remembered texts start empty and so may the row's own.
        // Names in the order A, B, A open three blocks.
        if (i == 0 || row.eventName != eventName || row.eventTitle != eventTitle) {
            eventName = row.eventName;
            eventTitle = row.eventTitle;
            lines.push_back(Text(row.eventName) + " {");
            lines.push_back("Title," + Text(row.eventTitle));
        }
        if (row.kind == "MESSAGE") {
            lines.insert(lines.end(), {"Message {", Text(row.messageText), "}"});
        } else if (row.kind.starts_with("HAPPENING")) {
            lines.insert(lines.end(),
                         {"Happening {",
                          Joined({Text(row.kind), Text(row.param1), Text(row.param2),
                                  Text(row.param3), Text(row.param4), Text(row.param5),
                                  Text(row.param6), Text(row.variable), Text(row.expression)}),
                          "}"});
        } else {
            // Seven fields, since a condition line has no param4 or param6.
            lines.insert(lines.end(), {"Condition {",
                                       Joined({Text(row.kind), Text(row.param1), Text(row.param2),
                                               Text(row.param3), Text(row.param5),
                                               Text(row.variable), Text(row.expression)}),
                                       "}"});
        }
    }
    // Capped at three because bgmCount can be kMax, which would mean two billion lines.
    for (std::int32_t i = 0; i < std::min(tables.bgmCount, 3); ++i) lines.push_back("BGM:曲");
    return lines;
}

// Breaks or bends a line (UTF-8) in one of the ways a line fails, or its CP932 bytes.
void Damage(Dice& dice, std::string& line, std::string& bytes) {
    // The search starts anywhere from the first character to the end of the line; the + 1 keeps
    // the count above zero for an empty line. When no comma follows, the two cases that need one
    // leave the line as it was.
    const std::size_t comma = line.find(',', dice.Below(line.size() + 1));
    // Seven cases have a number of their own; 7 and 8 both fall to default, so bad bytes come up
    // twice as often as any other damage.
    switch (dice.Below(9)) {
        case 0:  // too few fields
            // Cuts from the comma to the end: A,B,C cut at its first comma leaves A.
            if (comma != std::string::npos) line.erase(comma);
            break;
        case 1:  // a number out of range
            // One more than the largest 32-bit value, put in as an extra field, so the later
            // fields also move along by one: A,5 becomes A,2147483648,5.
            if (comma != std::string::npos) line.insert(comma + 1, "2147483648,");
            break;
        case 2:
            // Either a value that is not a number or a keyword without its colon.
            line = dice.Percent(50) ? "StartYear:x" : "StartYear";
            break;
        case 3:
            line += "&+";
            break;
        case 4:
            // A closing brace or a section opener where a row was expected. The temporary list
            // lives until the assignment ends, long enough for the picked text to be copied.
            line = dice.Percent(50) ? "}"
                                    : dice.Pick(std::vector<std::string>{
                                          "Daimyou {", "Shiro {", "Condition {", "Happening {",
                                          "TradingPort {", "Message {", "Bushou {"});
            break;
        case 5:
            line = "Title";
            break;
        default:  // bytes that are no CP932, at the start or the end
            // The line is converted first and then spoiled, as the bad bytes have no UTF-8 form to
            // convert from.
            bytes = Cp932(line);
            if (dice.Percent(50)) {
                bytes.insert(0, dice.Percent(50) ? "\xA0" : "\xFF");
            } else {
                // The first is a lead byte without its second byte, the second a lead byte
                // followed by one that cannot complete it.
                bytes += dice.Percent(50) ? "\x82" : "\x81\x7F";
            }
            // Returns early, because the conversion after the switch would overwrite the spoiled
            // bytes.
            return;
    }
    bytes = Cp932(line);
}

}  // namespace

std::string GenerateScenarioText(std::uint32_t seed) {
    // GenerateScenario seeds its own Dice with the plain seed. The changed seed keeps the damage
    // from following the same sequence of draws as the tables.
    Dice dice(seed ^ 0x5EEDu);
    std::string text;
    // The lines own their text, so the temporary tables may be gone once the loop runs. Each line
    // is a copy because Damage edits it.
    for (std::string line : LinesOf(GenerateScenario(seed))) {
        std::string bytes;
        if (dice.Percent(10)) {
            Damage(dice, line, bytes);
        } else {
            bytes = Cp932(line);
        }
        // Now and then a blank line or a bare comment goes in front, which shifts the line numbers
        // of all that follows.
        if (dice.Percent(3)) text += dice.Percent(50) ? "\r\n" : "  // note\r\n";
        text += bytes;
        // One line in ten ends in a plain newline, so both line ends occur in the same text.
        text += dice.Percent(90) ? "\r\n" : "\n";
    }
    return text;
}

ScenarioTables GenerateScenario(std::uint32_t seed) {
    Dice dice(seed);
    ScenarioTables tables;
    // How many ids of the pool this scenario uses. Rows and the references to them draw on the
    // same prefix, so most references can match while ids still repeat.
    const std::size_t daimyouUsed = 1 + dice.Below(kDaimyouIds.size());
    const std::size_t shiroUsed = 1 + dice.Below(kShiroIds.size());

    const std::size_t daimyouRows = dice.Rows(4, 12);
    for (std::size_t i = 0; i < daimyouRows; ++i) {
        // Braces fix the order of the two draws from left to right; as arguments in parentheses
        // they could be drawn in either order, depending on the compiler.
        tables.daimyouTable.push_back(
            {dice.PickFirst(kDaimyouIds, daimyouUsed), dice.Pick(kDaimyouNames)});
    }
    const std::size_t tieRows = dice.Rows(25, 8);
    for (std::size_t i = 0; i < tieRows; ++i) {
        SubordinationTie tie;
        tie.masterId = tables.Keep(DaimyouId(dice, daimyouUsed));
        // Deliberately ties a house to itself in some rows, beyond the times when both draws
        // happen to agree.
        tie.subordinateId =
            dice.Percent(15) ? tie.masterId : tables.Keep(DaimyouId(dice, daimyouUsed));
        tables.subordinationTies.push_back(tie);
    }
    const std::size_t fusenEntries = dice.Rows(30, 6);
    // The number of entries can be odd, leaving a last member without a partner.
    for (std::size_t i = 0; i < fusenEntries; ++i) {
        tables.fusenMembers.push_back(tables.Keep(DaimyouId(dice, daimyouUsed)));
    }

    const std::size_t shiroRows = dice.Rows(4, 20);
    for (std::size_t i = 0; i < shiroRows; ++i) {
        ShiroRow row;
        row.shiroId = dice.PickFirst(kShiroIds, shiroUsed);
        row.shiroName = dice.Pick(kShiroNames);
        Pair(dice, row.maxScale, row.initialScale);
        Pair(dice, row.maxKokudaka, row.initialKokudaka);
        Pair(dice, row.maxEconomy, row.initialEconomy);
        Pair(dice, row.maxMine, row.initialMine);
        row.isTradePort = dice.Percent(40);
        // Half of the ship counts are -1, 0 or 1, right around the step between none and some.
        row.tradeShips = dice.Percent(50) ? Near(dice, 0) : Value(dice);
        row.warships = dice.Percent(50) ? Near(dice, 0) : Value(dice);
        row.isSeaBase = dice.Percent(40);
        row.ownerDaimyou = tables.Keep(DaimyouId(dice, daimyouUsed));
        tables.shiroTable.push_back(row);
    }
    // Few castle ids against many routes make one network; many against few make several.
    const std::size_t routeRows = dice.Rows(4, dice.Percent(50) ? 6 : 30);
    // Chosen apart from shiroUsed, so routes can name pool castles that have no row here, or leave
    // castles out.
    const std::size_t routeEnds = 1 + dice.Below(kShiroIds.size());
    for (std::size_t i = 0; i < routeRows; ++i) {
        ShiroConnectRow row;
        row.shiroA = tables.Keep(ShiroId(dice, routeEnds));
        // Some routes lead from a castle back to itself.
        row.shiroB = dice.Percent(8) ? row.shiroA : tables.Keep(ShiroId(dice, routeEnds));
        row.routeKind = dice.Pick(kRouteKinds);
        tables.shiroConnectTable.push_back(row);
    }
    const std::size_t partnerRows = dice.Below(3);
    for (std::size_t i = 0; i < partnerRows; ++i) {
        // Partners take their ids from the castle pool, so a partner and a castle can share one.
        tables.tradingPartnerTable.push_back({dice.PickFirst(kShiroIds, shiroUsed), "南蛮"});
    }
    const std::size_t portEntries = dice.Rows(30, 6);
    for (std::size_t i = 0; i < portEntries; ++i) {
        // An empty entry stands for a gap in the port list.
        tables.tradingPortList.push_back(dice.Percent(15) ? std::string_view()
                                                          : tables.Keep(ShiroId(dice, shiroUsed)));
    }

    // Set before the bushou rows, because their birth years are placed around it.
    tables.startYear = dice.Pick(kStartYears);
    const std::size_t bushouUsed = 1 + dice.Below(kBushouIds.size());
    const std::size_t bushouRows = dice.Rows(4, 15);
    for (std::size_t i = 0; i < bushouRows; ++i) {
        BushouRow row;
        row.bushouId = dice.PickFirst(kBushouIds, bushouUsed);
        row.bushouName = dice.Pick(kBushouNames);
        Pair(dice, row.ashigaru, row.guns);
        row.birthYear = dice.Percent(70) ? Near(dice, tables.startYear) : Value(dice);
        // Follows from the birth year, which has to be set first. With a start year of 1560, near
        // values put the birth at 1559 to 1561 and the death at most one year either side of that.
        row.deathYear = dice.Percent(75) ? Near(dice, row.birthYear) : Value(dice);
        row.deathYearType = dice.Pick(kDeathYearTypes);
        row.ageCheckExempt = dice.Pick(kExemptions);
        tables.bushouTable.push_back(row);
    }

    // Drawn once for all event rows: a name set in one row can then turn up in the expressions or
    // messages of others.
    const EventWords words = WordsOf(dice);
    // Either a handful of rows or up to 30, so both sparse and crowded event tables occur.
    const std::size_t eventRows = dice.Rows(10, dice.Percent(50) ? 6 : 30);
    for (std::size_t i = 0; i < eventRows; ++i) {
        tables.eventTable.push_back(EventOf(dice, words, tables));
    }
    tables.bgmCount = dice.Pick(kBgmCounts);
    return tables;
}
