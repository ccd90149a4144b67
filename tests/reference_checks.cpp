// A plain, literal build of the whole report, walking the tables row by row, to hold the
// production report against.
#include "tests/reference_checks.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checks/missing_tables.h"
#include "scenario/check_error.h"

// Builds the whole report with plain nested scans: a title block, then twenty sections in fixed
// order. A check opens its section with StartSection, appends findings and, except in Bgm, closes
// with EndSection, which fills in a line when nothing was found. Text and the hasEntryLines flag
// gather in the one ReportText that is passed through all checks, while Section tracks the current
// section alone. The order of calls decides both the text and which missing table is reported,
// since the first WalkFrom over an empty table throws CheckError and ends the build.
const std::array<std::string_view, 20> kReportHeadings = {
    "■城がない大名は次のとおりです。",
    "■複数の大名に従属または臣従している大名は次のとおりです。",
    "■従属または臣従しているが、他の大名と不戦同盟関係にある大名は次のとおりです。",
    "■従属または臣従しているが、他の大名の主家になっている大名は次のとおりです。",
    "■交易先が設定されていない貿易港は次のとおりです｡ ",
    "■貿易港ではないが交易船が設定されている城は次のとおりです｡ ",
    "■経路が設定されていない城は次のとおりです｡ ",
    "■経路グループが接続されていない内容は次のとおりです｡ ",
    "■水路がないが海上拠点とされている城は次のとおりです｡ ",
    "■水路がないが軍船が設定されている城は次のとおりです｡ ",
    "■初期規模が最大規模より大きい城は次のとおりです｡ ",
    "■初期石高が最大石高より大きい城は次のとおりです｡ ",
    "■初期経済が最大経済より大きい城は次のとおりです｡ ",
    "■初期鉱山が最大鉱山より大きい城は次のとおりです｡ ",
    "■鉄砲数が足軽数より多い武将は次のとおりです｡",
    "■シナリオ開始年に年齢がマイナスの武将は次のとおりです｡ ",
    "■没年が生年より前の武将は次のとおりです｡（没年タイプ「不詳」は除く） ",
    "■代入・加算・比較を行う条件イベントで、演算式または変数が設定されていないものは次のとおりです｡"
    " ",
    "■条件イベントで、値がセットされているが使用されていない変数は次のとおりです｡ ",
    "■BGM設定の不具合は次のとおりです｡ ",
};

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kNone = "（該当なし）";

constexpr std::string_view kUnusedNote = kUnusedVariableNote;

// Kinds for which MissingOperand wants both a variable and an expression. The length is repeated
// as 9 in its call, so the list and the call must change together.
constexpr std::string_view kOperandKinds[9] = {
    "CONDITION_DAINYUU",     "CONDITION_EQUAL",       "CONDITION_NOT_EQUAL",
    "CONDITION_LARGE",       "CONDITION_LARGE_EQUAL", "CONDITION_SMALL",
    "CONDITION_SMALL_EQUAL", "HAPPENING_DAINYUU",     "HAPPENING_ADD",
};
// Kinds that give a variable a value. UnusedVariables takes its candidate names from these rows,
// and UsesName counts only their expression as a use; both pass the length 3 by hand.
constexpr std::string_view kSettingKinds[3] = {
    "CONDITION_DAINYUU",
    "HAPPENING_DAINYUU",
    "HAPPENING_ADD",
};

// The state of the section being appended: whether any finding was written under its heading.
struct Section {
    ReportText& report;
    // Starts false for each section, unlike the report's hasEntryLines, which stays set once any
    // section has a finding.
    bool found = false;
};

Section StartSection(ReportText& report, int number) {
    // Lines are opened with CR LF rather than closed with it, so the report ends without a line
    // end and the next section can simply append.
    report.text += kCrLf;
    report.text += "";
    report.text += kCrLf;
    // Sections count from 1 and the array from 0, so number must lie between 1 and 20; section 20
    // takes element 19.
    report.text += kReportHeadings[static_cast<std::size_t>(number - 1)];
    return Section{report};
}

// Sets the section's flag and the report's flag together. Text that bypasses this function, like
// the note of section 19, leaves both untouched.
void AppendFinding(Section& section, std::string_view text) {
    section.report.text += kCrLf;
    section.report.text += text;
    section.found = true;
    section.report.hasEntryLines = true;
}

// Gives one line such as "D1", a tab and "武田家"; the name is written as stored, leading spaces
// included.
void AppendRowFinding(Section& section, std::string_view id, std::string_view name) {
    AppendFinding(section, std::string(id) + "\t" + std::string(name));
}

// Must run after the last finding, as it decides by the found flag whether the section gets the
// line for no findings.
void EndSection(Section& section) {
    if (!section.found) {
        section.report.text += kCrLf;
        section.report.text += kNone;
    }
}

// A walk over a table that has no guard reaches for its row 0 and fails on an empty table.
template <typename Rows>
void WalkFrom(const Rows& rows, std::string_view missing) {
    // Nothing is walked here: the call only throws when the table is empty, and the loop that
    // follows in the caller does the walking.
    if (rows.size() == 0) throw CheckError(std::string(missing));
}

// The comparison is exact and case-sensitive, and count must not exceed the length of the array
// behind kinds.
bool IsOneOf(std::string_view kind, const std::string_view* kinds, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        if (kind == kinds[k]) return true;
    }
    return false;
}

bool Contains(std::string_view column, std::string_view name) {
    // A plain substring search: "Count" is also found inside "Count2+1", and an empty name would
    // be found in every column.
    return std::string_view(column).find(name) != std::string_view::npos;
}

// Daimyo checks.

void DaimyouWithoutShiro(const ScenarioTables& t, ReportText& report) {
    // The heading is appended before the tables are checked, so a report whose build throws
    // already holds the heading of the failing section.
    Section section = StartSection(report, 1);
    WalkFrom(t.daimyouTable, kNoDaimyouLine);
    for (std::size_t d = 0; d < t.daimyouTable.size(); ++d) {
        // Asked inside the loop, after the daimyo table has proved non-empty, so when both tables
        // are empty the daimyo message is the one thrown.
        WalkFrom(t.shiroTable, kNoShiroLine);
        bool holds = false;
        for (std::size_t s = 0; s < t.shiroTable.size(); ++s) {
            if (t.shiroTable[s].ownerDaimyou == t.daimyouTable[d].daimyouId) {
                holds = true;
                break;
            }
        }
        if (!holds) {
            AppendRowFinding(section, t.daimyouTable[d].daimyouId, t.daimyouTable[d].daimyouName);
        }
    }
    EndSection(section);
}

bool IsSubordinate(const ScenarioTables& t, std::string_view id) {
    for (std::size_t k = 0; k < t.subordinationTies.size(); ++k) {
        if (t.subordinationTies[k].subordinateId == id) return true;
    }
    return false;
}

void SeveralMasters(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 2);
    // Without ties the section needs no daimyo rows. In the full build section 1 has already
    // thrown when there are none, so the guard below could fire only if the checks were called in
    // another order.
    if (t.subordinationTies.size() > 0) {
        WalkFrom(t.daimyouTable, kNoDaimyouLine);
        for (std::size_t d = 0; d < t.daimyouTable.size(); ++d) {
            int count = 0;
            for (std::size_t k = 0; k < t.subordinationTies.size(); ++k) {
                // Rows are counted, not distinct masters: two ties of one subordinate to the same
                // master also make 2.
                if (t.subordinationTies[k].subordinateId == t.daimyouTable[d].daimyouId) ++count;
            }
            if (count >= 2) {
                AppendRowFinding(section, t.daimyouTable[d].daimyouId,
                                 t.daimyouTable[d].daimyouName);
            }
        }
    }
    EndSection(section);
}

void SubordinateInFusen(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 3);
    // Both tables must have rows before the daimyo are walked, since a finding needs an entry in
    // each.
    if (t.subordinationTies.size() > 0 && t.fusenMembers.size() > 0) {
        WalkFrom(t.daimyouTable, kNoDaimyouLine);
        for (std::size_t d = 0; d < t.daimyouTable.size(); ++d) {
            std::string_view id = t.daimyouTable[d].daimyouId;
            if (!IsSubordinate(t, id)) continue;
            for (std::size_t f = 0; f < t.fusenMembers.size(); ++f) {
                if (t.fusenMembers[f] == id) {
                    AppendRowFinding(section, id, t.daimyouTable[d].daimyouName);
                    // Leaving at the first match lists a daimyo once, however many fusenMembers
                    // entries carry its id.
                    break;
                }
            }
        }
    }
    EndSection(section);
}

void SubordinateAsMaster(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 4);
    if (t.subordinationTies.size() > 0) {
        WalkFrom(t.daimyouTable, kNoDaimyouLine);
        for (std::size_t d = 0; d < t.daimyouTable.size(); ++d) {
            std::string_view id = t.daimyouTable[d].daimyouId;
            if (!IsSubordinate(t, id)) continue;
            for (std::size_t k = 0; k < t.subordinationTies.size(); ++k) {
                // The daimyo is known to be a subordinate in some tie; now it is sought as a
                // master. With D2 under D1 and D3 under D2, only D2 is listed.
                if (t.subordinationTies[k].masterId == id) {
                    AppendRowFinding(section, id, t.daimyouTable[d].daimyouName);
                    break;
                }
            }
        }
    }
    EndSection(section);
}

// Trade checks.

void TradePortWithoutPartner(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 5);
    // With an empty tradingPortList no castle is looked at, and the section ends with the line for
    // no findings.
    if (t.tradingPortList.size() > 0) {
        WalkFrom(t.shiroTable, kNoShiroLine);
        for (std::size_t s = 0; s < t.shiroTable.size(); ++s) {
            const ShiroRow& row = t.shiroTable[s];
            if (!row.isTradePort) continue;
            bool partnered = false;
            for (std::size_t p = 0; p < t.tradingPortList.size(); ++p) {
                if (t.tradingPortList[p] == row.shiroId) {
                    partnered = true;
                    break;
                }
            }
            if (!partnered) AppendRowFinding(section, row.shiroId, row.shiroName);
        }
    }
    EndSection(section);
}

void TradeShipsWithoutPort(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 6);
    WalkFrom(t.shiroTable, kNoShiroLine);
    for (std::size_t s = 0; s < t.shiroTable.size(); ++s) {
        const ShiroRow& row = t.shiroTable[s];
        // The reverse of the check before: only castles that are not trade ports count, and zero
        // ships are no finding.
        if (!row.isTradePort && row.tradeShips > 0) {
            AppendRowFinding(section, row.shiroId, row.shiroName);
        }
    }
    EndSection(section);
}

// Route checks.

void ShiroWithoutRoute(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 7);
    WalkFrom(t.shiroTable, kNoShiroLine);
    for (std::size_t s = 0; s < t.shiroTable.size(); ++s) {
        const ShiroRow& row = t.shiroTable[s];
        // The first place in the build that needs routes. Castles without any routes therefore
        // fail here, after six finished sections, and not earlier.
        WalkFrom(t.shiroConnectTable, kNoShiroConnectLine);
        bool routed = false;
        // The routed flag in the loop condition ends the scan at the first route that touches the
        // castle at either end.
        for (std::size_t r = 0; r < t.shiroConnectTable.size() && !routed; ++r) {
            if (t.shiroConnectTable[r].shiroA == row.shiroId) {
                routed = true;
            } else if (t.shiroConnectTable[r].shiroB == row.shiroId) {
                routed = true;
            }
        }
        if (!routed) AppendRowFinding(section, row.shiroId, row.shiroName);
    }
    EndSection(section);
}

std::string FindShiroName(const ScenarioTables& t, std::string_view id) {
    WalkFrom(t.shiroTable, kNoShiroLine);
    for (std::size_t s = 0; s < t.shiroTable.size(); ++s) {
        if (t.shiroTable[s].shiroId == id) return std::string(t.shiroTable[s].shiroName);
    }
    // An id that no castle row carries gives an empty name and no failure, so a route to an
    // unknown castle can still be reported.
    return "";
}

// Marks each unmarked route that touches id and follows it to its other end, so in the end all
// routes reachable from id are marked. routeMarks runs parallel to shiroConnectTable.
void MarkRouteGroup(const ScenarioTables& t, std::vector<bool>& routeMarks, std::string_view id) {
    for (std::size_t r = 0; r < t.shiroConnectTable.size(); ++r) {
        if (routeMarks[r]) continue;
        if (t.shiroConnectTable[r].shiroA == id) {
            // Marking before the recursion is what ends it: a ring of routes leads back to rows
            // already marked, which are skipped. The depth can thus grow with the number of routes
            // but not beyond it by more than one call.
            routeMarks[r] = true;
            MarkRouteGroup(t, routeMarks, t.shiroConnectTable[r].shiroB);
        } else if (t.shiroConnectTable[r].shiroB == id) {
            routeMarks[r] = true;
            MarkRouteGroup(t, routeMarks, t.shiroConnectTable[r].shiroA);
        }
    }
}

void RouteGroups(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 8);
    // Needed before row 0 is used below: an empty route table would leave neither a first mark nor
    // a first route.
    WalkFrom(t.shiroConnectTable, kNoShiroConnectLine);
    std::vector<bool> routeMarks(t.shiroConnectTable.size(), false);
    routeMarks[0] = true;
    MarkRouteGroup(t, routeMarks, t.shiroConnectTable[0].shiroA);
    // Both ends need their own walk. Row 0 is already marked, so the walk from shiroA cannot cross
    // it to reach the routes behind shiroB.
    MarkRouteGroup(t, routeMarks, t.shiroConnectTable[0].shiroB);
    for (std::size_t u = 0; u < t.shiroConnectTable.size(); ++u) {
        if (routeMarks[u]) continue;
        // The connected group is named by the first end of row 0 and the other one by the first
        // end of the first unmarked route.
        std::string_view first = t.shiroConnectTable[0].shiroA;
        std::string_view outside = t.shiroConnectTable[u].shiroA;
        std::string finding;
        finding += "城";
        finding += first;
        finding += " ";
        finding += FindShiroName(t, first);
        finding += "　の属する経路グループと城";
        finding += outside;
        finding += " ";
        finding += FindShiroName(t, outside);
        finding += "　の属する経路グループが接続していません。";
        // The CR LF inside the text makes this one finding cover two report lines.
        finding += kCrLf;
        finding += "他にも経路グループ同士が接続していない可能性があります。";
        AppendFinding(section, finding);
        // Only the first route outside the group is reported; the second line of the finding says
        // that there may be more.
        break;
    }
    EndSection(section);
}

// Castle value checks.

bool HasWaterway(const ScenarioTables& t, std::string_view id) {
    WalkFrom(t.shiroConnectTable, kNoShiroConnectLine);
    for (std::size_t r = 0; r < t.shiroConnectTable.size(); ++r) {
        const ShiroConnectRow& route = t.shiroConnectTable[r];
        // A castle counts at either end of a route, but only when routeKind is exactly "SEA".
        if (route.shiroA == id && route.routeKind == "SEA") return true;
        if (route.shiroB == id && route.routeKind == "SEA") return true;
    }
    return false;
}

void SeaBaseWithoutWaterway(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 9);
    WalkFrom(t.shiroTable, kNoShiroLine);
    for (std::size_t s = 0; s < t.shiroTable.size(); ++s) {
        const ShiroRow& row = t.shiroTable[s];
        // The flag is tested first, so HasWaterway, with its full scan and its guard on the route
        // table, runs only for sea bases.
        if (row.isSeaBase && !HasWaterway(t, row.shiroId)) {
            AppendRowFinding(section, row.shiroId, row.shiroName);
        }
    }
    EndSection(section);
}

void WarshipsWithoutWaterway(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 10);
    WalkFrom(t.shiroTable, kNoShiroLine);
    for (std::size_t s = 0; s < t.shiroTable.size(); ++s) {
        const ShiroRow& row = t.shiroTable[s];
        // The same order as in section 9: castles with no warships never reach the route scan.
        if (row.warships > 0 && !HasWaterway(t, row.shiroId)) {
            AppendRowFinding(section, row.shiroId, row.shiroName);
        }
    }
    EndSection(section);
}

// Serves sections 11 to 14, which differ only in the heading and the two columns; the member
// pointers choose the columns to compare.
void InitialAboveMaximum(const ScenarioTables& t, ReportText& report, int number,
                         std::int32_t ShiroRow::*initial, std::int32_t ShiroRow::*maximum) {
    Section section = StartSection(report, number);
    WalkFrom(t.shiroTable, kNoShiroLine);
    for (std::size_t s = 0; s < t.shiroTable.size(); ++s) {
        const ShiroRow& row = t.shiroTable[s];
        // Strictly greater, so an initial value equal to its maximum is no finding.
        if (row.*initial > row.*maximum) AppendRowFinding(section, row.shiroId, row.shiroName);
    }
    EndSection(section);
}

// General checks.

void MoreGunsThanAshigaru(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 15);
    // Generals are first needed here, so their absence is reported only once the castle and route
    // tables have passed.
    WalkFrom(t.bushouTable, kNoBushouLine);
    for (std::size_t b = 0; b < t.bushouTable.size(); ++b) {
        const BushouRow& row = t.bushouTable[b];
        if (row.guns > row.ashigaru) AppendRowFinding(section, row.bushouId, row.bushouName);
    }
    EndSection(section);
}

void NegativeAge(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 16);
    WalkFrom(t.bushouTable, kNoBushouLine);
    for (std::size_t b = 0; b < t.bushouTable.size(); ++b) {
        const BushouRow& row = t.bushouTable[b];
        // With a start year of 1560, a birth in 1561 is listed and one in 1560 is not. Any
        // non-zero ageCheckExempt takes the general out of the check.
        if (row.birthYear > t.startYear && row.ageCheckExempt == 0) {
            AppendRowFinding(section, row.bushouId, row.bushouName);
        }
    }
    EndSection(section);
}

void DeathBeforeBirth(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 17);
    WalkFrom(t.bushouTable, kNoBushouLine);
    for (std::size_t b = 0; b < t.bushouTable.size(); ++b) {
        const BushouRow& row = t.bushouTable[b];
        // Every type other than exactly "UNKNOWN" has its years compared; a death in the year of
        // birth is accepted.
        if (row.deathYearType != "UNKNOWN" && row.deathYear < row.birthYear) {
            AppendRowFinding(section, row.bushouId, row.bushouName);
        }
    }
    EndSection(section);
}

// Event checks.

void MissingOperand(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 18);
    const std::size_t eventRowCount = t.eventTable.size();
    // The event table has no WalkFrom, so a scenario without events gets the line for no findings
    // rather than a failure.
    if (eventRowCount > 0) {
        for (std::size_t i = 0; i < eventRowCount; ++i) {
            const EventRow& row = t.eventTable[i];
            // A row gives one finding whether one or both fields are empty, and an event with
            // several such rows is listed once for each.
            if (IsOneOf(row.kind, kOperandKinds, 9) &&
                (row.variable.empty() || row.expression.empty())) {
                AppendFinding(section,
                              std::string(row.eventName) + "\t" + std::string(row.eventTitle));
            }
        }
    }
    EndSection(section);
}

// The variable a setting row names: the text before its first "[", unless that "[" is missing
// or stands first.
std::string VariableName(std::string_view variable) {
    std::size_t position = 0;  // counted from 1; 0 when there is no "["
    for (std::size_t c = 0; c < variable.size(); ++c) {
        if (variable[c] == '[') {
            position = c + 1;
            break;
        }
    }
    // "Flag [3]" has its bracket at position 6, so the five characters "Flag " remain, space
    // included. A bracket in position 1 keeps the whole text, as cutting there would leave an
    // empty name that Contains finds everywhere.
    if (position == 0 || position == 1) return std::string(variable);
    return std::string(variable.substr(0, position - 1));
}

bool UsesName(const EventRow& row, std::string_view name) {
    // A setting row uses a name only through its expression. Its variable column is the target
    // being set, and returning here keeps that from counting as a use.
    if (IsOneOf(row.kind, kSettingKinds, 3)) return Contains(row.expression, name);
    // A parameter that says "VARIABLE" stands for fixed names, which must match name in full:
    // param1 uses DaimyouA or Daimyou1, and the next three lines do the same for their own
    // columns.
    if (row.param1 == "VARIABLE" && (name == "DaimyouA" || name == "Daimyou1")) return true;
    if (row.param2 == "VARIABLE" && (name == "DaimyouB" || name == "Daimyou2")) return true;
    if (row.param3 == "VARIABLE" && (name == "ShiroA" || name == "Shiro1")) return true;
    if (row.param5 == "VARIABLE" && (name == "BushouA" || name == "Bushou1")) return true;
    // In rows that set nothing, a mention in the variable column is a use, for example as the left
    // side of a comparison.
    if (Contains(row.variable, name)) return true;
    if (Contains(row.expression, name)) return true;
    if (Contains(row.messageText, name)) return true;
    return false;
}

void UnusedVariables(const ScenarioTables& t, ReportText& report) {
    Section section = StartSection(report, 19);
    report.text += kCrLf;
    // Written directly and not as a finding, so a section that holds just the note still gets the
    // line for no findings from EndSection.
    report.text += kUnusedNote;
    const std::size_t eventRowCount = t.eventTable.size();
    if (eventRowCount > 0) {
        for (std::size_t i = 0; i < eventRowCount; ++i) {
            const EventRow& row = t.eventTable[i];
            if (row.variable.empty() || !IsOneOf(row.kind, kSettingKinds, 3)) continue;
            const std::string name = VariableName(row.variable);
            bool used = false;
            // The scan covers all rows, the setting row itself and earlier ones included:
            // "Count[2]" with the expression "Count+1" counts as used.
            for (std::size_t j = 0; j < eventRowCount; ++j) {
                if (UsesName(t.eventTable[j], name)) {
                    used = true;
                    break;
                }
            }
            if (!used) {
                // Each setting row is judged by itself, so an unused variable that is set twice is
                // listed twice.
                AppendFinding(section, std::string(row.eventName) + "\t" +
                                           std::string(row.eventTitle) + "\t" + "変数名：" + name);
            }
        }
    }
    EndSection(section);
}

// BGM check: the count alone decides, so the section always has one line after its heading.
void Bgm(const ScenarioTables& t, ReportText& report) {
    // The returned Section is dropped because EndSection is not called here; it would add a second
    // line below the one written from the count.
    StartSection(report, 20);
    report.text += kCrLf;
    // Counts of 0 and 1 both give the line for no findings; only a repeated setting is reported.
    if (t.bgmCount > 1) {
        report.text += "BGM設定が";
        report.text += std::to_string(t.bgmCount);
        report.text += "回設定されています";
        // Set by hand, since this line does not go through AppendFinding.
        report.hasEntryLines = true;
    } else {
        report.text += kNone;
    }
}

}  // namespace

void ReferenceBuildReport(const ScenarioTables& tables, ReportText& report) {
    report.text += std::string(53, '*');
    report.text += kCrLf;
    report.text += "カザリオンシナリオ整合性確認ツール「ほろみねチェッカー」";
    report.text += kCrLf;
    // No CR LF follows, because StartSection opens the first section with its own.
    report.text += std::string(53, '*');
    DaimyouWithoutShiro(tables, report);
    SeveralMasters(tables, report);
    SubordinateInFusen(tables, report);
    SubordinateAsMaster(tables, report);
    TradePortWithoutPartner(tables, report);
    TradeShipsWithoutPort(tables, report);
    ShiroWithoutRoute(tables, report);
    RouteGroups(tables, report);
    SeaBaseWithoutWaterway(tables, report);
    WarshipsWithoutWaterway(tables, report);
    // One function makes four sections, so each number must go with the pair of columns that its
    // heading names.
    InitialAboveMaximum(tables, report, 11, &ShiroRow::initialScale, &ShiroRow::maxScale);
    InitialAboveMaximum(tables, report, 12, &ShiroRow::initialKokudaka, &ShiroRow::maxKokudaka);
    InitialAboveMaximum(tables, report, 13, &ShiroRow::initialEconomy, &ShiroRow::maxEconomy);
    InitialAboveMaximum(tables, report, 14, &ShiroRow::initialMine, &ShiroRow::maxMine);
    MoreGunsThanAshigaru(tables, report);
    NegativeAge(tables, report);
    DeathBeforeBirth(tables, report);
    MissingOperand(tables, report);
    UnusedVariables(tables, report);
    Bgm(tables, report);
}
