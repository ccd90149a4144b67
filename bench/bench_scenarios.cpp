// The scenario shapes of the benchmark, built as tables in memory, and the text that reads back
// into the same tables.
#include "bench/bench_scenarios.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A small seeded generator (SplitMix64) whose sequence does not depend on the compiler or the
// standard library, unlike the distributions of <random>.
class BenchRandom {
public:
    explicit BenchRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A number from 0 to bound - 1; bound must not be 0.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

    // A value from low to low + span - 1.
    std::int32_t Between(std::int32_t low, std::size_t span) {
        return low + static_cast<std::int32_t>(Below(span));
    }

    // True perMille times in a thousand.
    bool Chance(std::size_t perMille) { return Below(1000) < perMille; }

    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
    }

private:
    std::uint64_t state;
};

// The texts of the shapes' rows, kept for the whole program: the rows only view them.
std::string_view Kept(std::string_view text) {
    static TextStore texts;
    return texts.Keep(text);
}

// "S000042" for prefix "S", number 42 and width 6; width 0 gives "S42".
std::string_view NumberedId(std::string_view prefix, std::size_t number, std::size_t width = 0) {
    std::string digits = std::to_string(number);
    std::string id(prefix);
    if (digits.size() < width) id.append(width - digits.size(), '0');
    id += digits;
    return Kept(id);
}

// A count of a shape at percent of its full size, at least 1.
std::size_t Scaled(std::size_t count, std::size_t percent) {
    return std::max<std::size_t>(1, count * percent / 100);
}

std::vector<std::size_t> Permutation(std::size_t count, BenchRandom& random) {
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    random.Shuffle(order);
    return order;
}

ShiroRow PlainShiro(std::string_view id, std::string_view name) {
    ShiroRow shiro;
    shiro.shiroId = id;
    shiro.shiroName = name;
    return shiro;
}

BushouRow PlainBushou(std::string_view id, std::string_view name) {
    BushouRow bushou;
    bushou.bushouId = id;
    bushou.bushouName = name;
    bushou.ashigaru = 300;
    bushou.guns = 50;
    bushou.birthYear = 1530;
    bushou.deathYear = 1590;
    bushou.deathYearType = "KNOWN";
    return bushou;
}

// The one daimyo and the one general that a run needs besides what a shape is about.
void AddLoneDaimyouAndBushou(ScenarioTables& tables) {
    tables.startYear = 1560;
    tables.bgmCount = 1;
    tables.daimyouTable.push_back({"D0", "Daimyo0"});
    tables.bushouTable.push_back(PlainBushou("B0", "General0"));
}

// Castles C0 to C(castles - 1), each joined to the next. With split, the link before the last
// is left out, so the last route forms a route group of its own and is the first route that the
// group marking leaves unmarked.
ScenarioTables BuildBareChain(std::size_t castles, bool split) {
    ScenarioTables tables;
    AddLoneDaimyouAndBushou(tables);
    tables.shiroTable.reserve(castles);
    for (std::size_t i = 0; i < castles; ++i) {
        ShiroRow shiro = PlainShiro(NumberedId("C", i), NumberedId("Castle", i));
        if (i == 0) shiro.ownerDaimyou = "D0";
        tables.shiroTable.push_back(shiro);
    }
    tables.shiroConnectTable.reserve(castles - 1);
    for (std::size_t i = 0; i + 1 < castles; ++i) {
        if (split && i + 3 == castles) continue;
        tables.shiroConnectTable.push_back(
            {tables.shiroTable[i].shiroId, tables.shiroTable[i + 1].shiroId, "ROAD"});
    }
    return tables;
}

ScenarioTables BuildBareChainShape(std::size_t percent) {
    return BuildBareChain(Scaled(1'000'000, percent) + 1, false);
}
ScenarioTables BuildSplitBareChainShape(std::size_t percent) {
    return BuildBareChain(Scaled(1'000'000, percent) + 1, true);
}

// A maximum and an initial value that passes it perMille times in a thousand.
std::pair<std::int32_t, std::int32_t> MaxAndInitial(BenchRandom& random, std::size_t perMille) {
    const std::int32_t maximum = random.Between(100, 900);
    if (random.Chance(perMille)) return {maximum, maximum + random.Between(1, 50)};
    return {maximum, random.Between(0, static_cast<std::size_t>(maximum) + 1)};
}

// 200,000 daimyo, castles and generals, with routes, trade ports, sea bases and vassal ties in
// numbers that make every check that walks one table per row of another quadratic.
ScenarioTables BuildAllTablesShape(std::size_t percent) {
    const std::size_t count = Scaled(200'000, percent);
    BenchRandom random(0x5EED0001);
    ScenarioTables tables;
    tables.startYear = 1560;
    tables.bgmCount = 2;

    tables.daimyouTable.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        tables.daimyouTable.push_back({NumberedId("D", i, 6), NumberedId("Daimyo", i)});
    }
    // Each daimyo owns one castle, in shuffled order, except that every 2,000th castle goes to
    // the owner of the castle before it: 100 daimyo own two castles and 100 own none.
    std::vector<std::size_t> owners = Permutation(count, random);
    for (std::size_t i = 1; i < count; i += 2'000) owners[i] = owners[i - 1];

    tables.shiroTable.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        ShiroRow shiro = PlainShiro(NumberedId("S", i, 6), NumberedId("Castle", i));
        std::tie(shiro.maxScale, shiro.initialScale) = MaxAndInitial(random, 10);
        std::tie(shiro.maxKokudaka, shiro.initialKokudaka) = MaxAndInitial(random, 10);
        std::tie(shiro.maxEconomy, shiro.initialEconomy) = MaxAndInitial(random, 10);
        std::tie(shiro.maxMine, shiro.initialMine) = MaxAndInitial(random, 10);
        shiro.isTradePort = random.Chance(400);
        if (shiro.isTradePort) {
            shiro.tradeShips = random.Between(0, 6);
        } else if (random.Chance(10)) {
            shiro.tradeShips = random.Between(1, 3);
        } else if (random.Chance(10)) {
            shiro.tradeShips = -1;
        }
        shiro.warships = random.Chance(100) ? random.Between(1, 10) : 0;
        shiro.isSeaBase = random.Chance(100);
        shiro.ownerDaimyou = tables.daimyouTable[owners[i]].daimyouId;
        tables.shiroTable.push_back(std::move(shiro));
    }

    // A random tree over the castles, every 4,000th castle left without any route, then extra
    // random routes; one in five is a waterway. Three routes between places that are no castles
    // form a second route group.
    std::vector<std::size_t> joined;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 4'000 != 3) joined.push_back(i);
    }
    auto routeKind = [&random] { return random.Chance(200) ? "SEA" : "ROAD"; };
    // Shuffled before they go into the table, which keeps rows in the order they come.
    std::vector<ShiroConnectRow> routes;
    auto addRoute = [&tables, &routes](std::size_t a, std::size_t b, const char* kind) {
        routes.push_back({tables.shiroTable[a].shiroId, tables.shiroTable[b].shiroId, kind});
    };
    for (std::size_t k = 1; k < joined.size(); ++k) {
        addRoute(joined[k], joined[random.Below(k)], routeKind());
    }
    for (std::size_t k = 0, extra = Scaled(50'000, percent); k < extra; ++k) {
        addRoute(joined[random.Below(joined.size())], joined[random.Below(joined.size())],
                 routeKind());
    }
    routes.push_back({"Isle0", "Isle1", "SEA"});
    routes.push_back({"Isle1", "Isle2", "ROAD"});
    routes.push_back({"Isle2", "Isle0", "ROAD"});
    random.Shuffle(routes);
    for (ShiroConnectRow& route : routes) {
        if (random.Chance(500)) std::swap(route.shiroA, route.shiroB);
    }
    if (routes[0].shiroA.starts_with("Isle")) std::swap(routes[0], routes[1]);
    tables.shiroConnectTable = routes;

    for (std::size_t i = 0; i < 50; ++i) {
        tables.tradingPartnerTable.push_back({NumberedId("P", i, 2), NumberedId("Partner", i)});
    }
    // 95% of the trade ports are listed; the rest of the list, as long as there are castles,
    // repeats them, names other castles, names no castle, or is empty entries.
    std::vector<std::size_t> listedPorts;
    for (std::size_t i = 0; i < count; ++i) {
        if (tables.shiroTable[i].isTradePort && !random.Chance(50)) listedPorts.push_back(i);
    }
    std::vector<std::string_view> ports;
    for (std::size_t port : listedPorts) {
        ports.push_back(tables.shiroTable[port].shiroId);
    }
    while (ports.size() < count) {
        const std::size_t pick = random.Below(100);
        if (pick < 30) {
            ports.push_back(
                tables.shiroTable[listedPorts[random.Below(listedPorts.size())]].shiroId);
        } else if (pick < 60) {
            ports.push_back(tables.shiroTable[random.Below(count)].shiroId);
        } else if (pick < 99) {
            ports.push_back(NumberedId("T", random.Below(count), 6));
        } else {
            ports.emplace_back();
        }
    }
    random.Shuffle(ports);
    tables.tradingPortList = ports;

    for (std::size_t k = 0, ties = Scaled(40'000, percent); k < ties; ++k) {
        tables.subordinationTies.push_back({tables.daimyouTable[random.Below(count)].daimyouId,
                                            tables.daimyouTable[random.Below(count)].daimyouId});
    }
    for (std::size_t k = 0, members = 2 * Scaled(30'000, percent); k < members; ++k) {
        tables.fusenMembers.push_back(tables.daimyouTable[random.Below(count)].daimyouId);
    }

    tables.bushouTable.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        BushouRow bushou = PlainBushou(NumberedId("B", i, 6), NumberedId("General", i));
        bushou.ashigaru = random.Between(100, 900);
        bushou.guns = random.Chance(10)
                          ? bushou.ashigaru + random.Between(1, 50)
                          : random.Between(0, static_cast<std::size_t>(bushou.ashigaru) + 1);
        bushou.birthYear = random.Chance(10) ? random.Between(1561, 20) : random.Between(1480, 80);
        bushou.ageCheckExempt = random.Chance(300) ? 1 : 0;
        bushou.deathYear = random.Chance(10) ? bushou.birthYear - random.Between(1, 10)
                                             : bushou.birthYear + random.Between(20, 60);
        bushou.deathYearType = random.Chance(200) ? "UNKNOWN" : "KNOWN";
        tables.bushouTable.push_back(std::move(bushou));
    }
    return tables;
}

EventRow SettingRow(std::string_view kind, std::string_view variable, std::string_view expression) {
    EventRow row;
    row.kind = kind;
    row.param1 = "1";
    row.param2 = "0";
    if (kind.starts_with("HAPPENING_")) row.param4 = "0";
    row.variable = Kept(variable);
    row.expression = Kept(expression);
    return row;
}

EventRow ComparingRow(std::string_view variable) {
    EventRow row;
    row.kind = "CONDITION_EQUAL";
    row.param1 = "0";
    row.variable = Kept(variable);
    row.expression = "1";
    return row;
}

EventRow MessageRow(std::string_view text) {
    EventRow row;
    row.kind = "MESSAGE";
    row.messageText = Kept(text);
    return row;
}

// 200,000 rows that each set a variable of their own, half of the variables used in the
// expression of another setting row, in a comparing row or in a message, half used nowhere,
// and plain messages between them.
ScenarioTables BuildSettingRowsShape(std::size_t percent) {
    const std::size_t settingRows = Scaled(200'000, percent);
    constexpr std::size_t kRowsPerEvent = 8;
    constexpr std::array<std::string_view, 3> kSettingKinds = {
        "HAPPENING_DAINYUU", "CONDITION_DAINYUU", "HAPPENING_ADD"};
    BenchRandom random(0x5EED0003);
    ScenarioTables tables;
    AddLoneDaimyouAndBushou(tables);
    ShiroRow owned = PlainShiro("C0", "Castle0");
    owned.ownerDaimyou = "D0";
    tables.shiroTable.push_back(owned);
    tables.shiroTable.push_back(PlainShiro("C1", "Castle1"));
    tables.shiroConnectTable.push_back({"C0", "C1", "ROAD"});

    // Names of one width, so that no name is part of another or of two names side by side.
    std::vector<std::string> names(settingRows);
    for (std::size_t i = 0; i < settingRows; ++i) names[i] = NumberedId("V", i, 7);

    std::vector<EventRow> rows;
    std::vector<std::vector<std::size_t>> mentioned(settingRows);
    for (std::size_t i = 0; i < settingRows; ++i) {
        if (!random.Chance(500)) continue;
        const std::size_t where = random.Below(4);
        if (where < 2) {
            std::size_t row = random.Below(settingRows);
            if (row == i) row = (i + 1) % settingRows;
            mentioned[row].push_back(i);
        } else if (where == 2) {
            rows.push_back(ComparingRow(names[i] + (i % 2 == 0 ? "[2]" : "")));
        } else {
            rows.push_back(MessageRow("Muster " + names[i] + " now"));
        }
    }
    for (std::size_t i = 0; i < settingRows; ++i) {
        std::string expression;
        for (std::size_t use : mentioned[i]) expression += names[use] + "+";
        if (!mentioned[i].empty() || !random.Chance(2)) {
            expression += std::to_string(random.Below(100));
        }
        std::string variable = names[i];
        if (i % 4 == 0) {
            variable += '[';
            variable += std::to_string(i % 8);
            variable += ']';
        }
        rows.push_back(SettingRow(kSettingKinds[i % 3], variable, expression));
    }
    for (std::size_t k = 0, plain = Scaled(20'000, percent); k < plain; ++k) {
        rows.push_back(MessageRow("The season turns"));
    }
    // The fixed names that a "VARIABLE" parameter uses: DaimyouA is used, Shiro1 is not.
    rows.push_back(SettingRow("HAPPENING_DAINYUU", "DaimyouA", "1"));
    rows.push_back(SettingRow("CONDITION_DAINYUU", "Shiro1", "1"));
    EventRow keywordRow = ComparingRow("Count");
    keywordRow.param1 = "VARIABLE";
    rows.push_back(std::move(keywordRow));
    random.Shuffle(rows);

    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].eventName = NumberedId("Ev", i / kRowsPerEvent, 6);
        rows[i].eventTitle = NumberedId("Muster ", i / kRowsPerEvent);
    }
    tables.eventTable = std::move(rows);
    return tables;
}

constexpr BenchShape kShapes[] = {
    {"bare-chain", "1,000,000-route chain C0-C1-...-C1000000, one daimyo, one general",
     BuildBareChainShape},
    {"bare-chain-split",
     "the same chain without the link before the last: two route groups, found at the last row",
     BuildSplitBareChainShape},
    {"all-tables",
     "200,000 daimyo, castles and generals; about 250,000 routes, 200,000 trade port entries, "
     "40,000 ties, 60,000 FUSEN members",
     BuildAllTablesShape},
    {"setting-rows",
     "200,000 variable-setting event rows, half of the variables used elsewhere, plus messages",
     BuildSettingRowsShape},
};

// One line of scenario text: fields joined by ",", ended by CR LF.
class TextLine {
public:
    explicit TextLine(std::string& out) : out(out) {}

    TextLine& Add(std::string_view field) {
        if (started) out += ',';
        out += field;
        started = true;
        return *this;
    }

    TextLine& Add(std::int32_t value) {
        std::array<char, 16> digits{};
        auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        return Add(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    }

    // Named apart from Add, which a string literal would otherwise reach as a bool.
    TextLine& AddFlag(bool flag) { return Add(flag ? "YES" : "NO"); }

    void End() { out += "\r\n"; }

private:
    std::string& out;
    bool started = false;
};

void WriteLine(std::string& out, std::string_view text) { TextLine(out).Add(text).End(); }

enum class EventSection { kNone, kCondition, kMessage, kHappening };

EventSection SectionOf(const EventRow& row) {
    if (row.kind == "MESSAGE" && !row.messageText.empty()) return EventSection::kMessage;
    if (row.kind.starts_with("HAPPENING_") || !row.param4.empty() || !row.param6.empty()) {
        return EventSection::kHappening;
    }
    return EventSection::kCondition;
}

std::string_view OpenerOf(EventSection section) {
    switch (section) {
        case EventSection::kCondition:
            return "Condition {";
        case EventSection::kMessage:
            return "Message {";
        case EventSection::kHappening:
            return "Happening {";
        case EventSection::kNone:
            break;
    }
    return {};
}

// Each event opens with its name line and its Title line; a "}" closes every open section, so
// each run of rows of one section has its own opener and "}".
void WriteEvents(std::string& out, const EventTable& events) {
    EventSection open = EventSection::kNone;
    // A copy: the table hands out unpacked rows, not references into itself.
    std::optional<EventRow> previous;
    for (const EventRow& row : events) {
        const bool newEvent = !previous || row.eventName != previous->eventName ||
                              row.eventTitle != previous->eventTitle;
        const EventSection section = SectionOf(row);
        if (open != EventSection::kNone && (newEvent || section != open)) {
            WriteLine(out, "}");
            open = EventSection::kNone;
        }
        if (newEvent && (previous || !row.eventName.empty() || !row.eventTitle.empty())) {
            WriteLine(out, std::string(row.eventName) + " {");
            TextLine(out).Add("Title").Add(row.eventTitle).End();
        }
        if (open == EventSection::kNone) {
            WriteLine(out, OpenerOf(section));
            open = section;
        }
        TextLine line(out);
        switch (section) {
            case EventSection::kCondition:
                line.Add(row.kind).Add(row.param1).Add(row.param2).Add(row.param3);
                line.Add(row.param5).Add(row.variable).Add(row.expression);
                break;
            case EventSection::kMessage:
                line.Add(row.messageText);
                break;
            case EventSection::kHappening:
                line.Add(row.kind).Add(row.param1).Add(row.param2).Add(row.param3);
                line.Add(row.param4).Add(row.param5).Add(row.param6);
                line.Add(row.variable).Add(row.expression);
                break;
            case EventSection::kNone:
                break;
        }
        line.End();
        previous = row;
    }
    if (open != EventSection::kNone) WriteLine(out, "}");
}

}  // namespace

std::span<const BenchShape> BenchShapes() { return kShapes; }

std::string ScenarioText(const ScenarioTables& tables) {
    std::string out;
    out.reserve(64 * (tables.shiroTable.size() + tables.shiroConnectTable.size() +
                      tables.bushouTable.size() + tables.eventTable.size()) +
                8 * tables.tradingPortList.size() + 4096);
    TextLine(out).Add("StartYear").Add(tables.startYear).End();
    for (std::int32_t i = 0; i < tables.bgmCount; ++i) TextLine(out).Add("BGM").Add("theme").End();

    WriteLine(out, "Daimyou {");
    for (const DaimyouRow& daimyou : tables.daimyouTable) {
        TextLine(out).Add(daimyou.daimyouId).Add(daimyou.daimyouName).End();
    }
    WriteLine(out, "}");

    WriteLine(out, "Doumei {");
    for (std::size_t i = 0; i + 1 < tables.fusenMembers.size(); i += 2) {
        TextLine(out)
            .Add(tables.fusenMembers[i])
            .Add("FUSEN")
            .Add(tables.fusenMembers[i + 1])
            .End();
    }
    bool shinjuu = false;
    for (const SubordinationTie& tie : tables.subordinationTies) {
        TextLine(out)
            .Add(tie.masterId)
            .Add(shinjuu ? "SHINJUU" : "JUUZOKU")
            .Add(tie.subordinateId)
            .End();
        shinjuu = !shinjuu;
    }
    WriteLine(out, "}");

    WriteLine(out, "Shiro {");
    for (const ShiroRow& shiro : tables.shiroTable) {
        TextLine line(out);
        line.Add(shiro.shiroId).Add(shiro.shiroName).Add("0");
        line.Add(shiro.maxScale).Add(shiro.initialScale).Add("0").Add("0");
        line.Add(shiro.maxKokudaka).Add(shiro.initialKokudaka);
        line.Add(shiro.maxEconomy).Add(shiro.initialEconomy);
        line.Add(shiro.maxMine).Add(shiro.initialMine);
        line.AddFlag(shiro.isTradePort).Add(shiro.tradeShips).Add(shiro.warships);
        line.AddFlag(shiro.isSeaBase);
        line.Add("0").Add("0").Add(shiro.ownerDaimyou);
        line.End();
    }
    WriteLine(out, "}");

    WriteLine(out, "ShiroConnect {");
    for (const ShiroConnectRow& route : tables.shiroConnectTable) {
        TextLine(out).Add(route.shiroA).Add(route.shiroB).Add(route.routeKind).End();
    }
    WriteLine(out, "}");

    WriteLine(out, "TradingPartner {");
    for (const TradingPartnerRow& partner : tables.tradingPartnerTable) {
        TextLine(out).Add(partner.partnerId).Add(partner.partnerName).End();
    }
    WriteLine(out, "}");

    // Field 0 of a TradingPort line is not an entry; the entries follow it, 50 to a line.
    constexpr std::size_t kPortsPerLine = 50;
    WriteLine(out, "TradingPort {");
    for (std::size_t i = 0; i < tables.tradingPortList.size(); i += kPortsPerLine) {
        TextLine line(out);
        line.Add("Port");
        for (std::size_t k = i; k < i + kPortsPerLine && k < tables.tradingPortList.size(); ++k) {
            line.Add(tables.tradingPortList[k]);
        }
        line.End();
    }
    WriteLine(out, "}");

    WriteLine(out, "Bushou {");
    for (const BushouRow& bushou : tables.bushouTable) {
        TextLine line(out);
        line.Add(bushou.bushouId).Add(bushou.bushouName);
        for (int field = 2; field < 10; ++field) line.Add("0");
        line.Add(bushou.ashigaru).Add(bushou.guns).Add(bushou.birthYear).Add(bushou.deathYear);
        line.Add(bushou.deathYearType).Add(bushou.ageCheckExempt);
        line.End();
    }
    WriteLine(out, "}");

    WriteEvents(out, tables.eventTable);
    return out;
}
