// scenario-gen: writes large seeded scenario files (CP932, CR LF) for the whole-run benchmark.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/cp932.h"

namespace {

constexpr std::string_view kUsage =
    "usage: scenario-gen [--scale N] [--shape SHAPE] [--seed S] -o FILE\n"
    "  --shape realistic     all ten sections, about 1 MB per scale unit (default)\n"
    "          route-dense   a realistic scenario with three routes a castle, about 1 MB per\n"
    "                        scale unit, with findings in all twenty sections\n"
    "          route-chain   a chain of 1,000,000 routes per scale unit\n"
    "          castles       1,000,000 castles per scale unit, each joined to another\n"
    "          variables     200,000 events per scale unit, each setting a variable of its own\n"
    "          long-message  a small scenario with one Message line of 50 MB per scale unit\n"
    "          findings      200,000 castles per scale unit, each found by seven castle checks\n";

struct Options {
    std::size_t scale = 1;
    std::string shape = "realistic";
    std::uint64_t seed = 1;
    std::string output;
};

// Japanese pieces of names and texts, turned into CP932 once.
const char* const kFamilyPieces[] = {"鷹森", "朝霧", "白峰", "黒川", "水無瀬", "霞",   "東雲",
                                     "月岡", "石動", "柊",   "葛城", "真柴",   "神楽", "榊原"};
const char* const kGivenPieces[] = {"義道", "宗資",   "景時", "重綱", "直隆", "玄蕃",
                                    "道康", "千代丸", "信房", "氏政", "長秀", "光秀"};
const char* const kPlacePieces[] = {"鷹ノ巣", "浜崎",   "霧ヶ峰", "白石", "黒岩", "月見",
                                    "高遠",   "松ヶ枝", "岩櫃",   "小鷹", "朝日", "龍ヶ崎"};
const char* const kSentences[] = {
    "鷹森義道は浜崎の港に兵を集め、黒川家を討つべく出陣を命じた。",
    "朝霧家は黒川家との不戦の約定を守れるのか……。",
    "城下には商人が集い、南蛮の品が並ぶようになった。",
    "長雨で川があふれ、田畑は大きな被害を受けた。",
    "使者が到着し、和睦の申し入れを伝えた。",
    "「このままでは家が滅びる」と老臣は涙ながらに訴えた。",
};
const char* const kTitles[] = {"鷹森家の出陣", "不戦同盟の破棄", "城下の賑わい",
                               "長雨",         "和睦の使者",     "老臣の諫言"};

std::vector<std::string> Encoded(Cp932Encoder& encoder, const auto& texts) {
    std::vector<std::string> result;
    for (const char* text : texts) {
        std::string bytes;
        if (encoder.Encode(text, bytes)) throw std::runtime_error("not CP932");
        result.push_back(bytes);
    }
    return result;
}

// Buffers the file and ends every line with CR LF.
class Writer {
public:
    explicit Writer(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {
        if (file == nullptr) throw std::runtime_error("cannot write " + path);
        buffer.reserve(kFlushSize + 4096);
    }
    ~Writer() {
        Flush();
        std::fclose(file);
    }
    Writer& operator<<(std::string_view text) {
        buffer.append(text);
        return *this;
    }
    Writer& operator<<(std::uint64_t number) {
        buffer.append(std::to_string(number));
        return *this;
    }
    void End() {
        buffer.append("\r\n");
        if (buffer.size() >= kFlushSize) Flush();
    }
    void Line(std::string_view text) {
        buffer.append(text);
        End();
    }

private:
    static constexpr std::size_t kFlushSize = 1 << 20;
    void Flush() {
        if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size()) {
            throw std::runtime_error("write failed");
        }
        buffer.clear();
    }
    std::FILE* file;
    std::string buffer;
};

class Generator {
public:
    Generator(const Options& options, Writer& out)
        : options(options), out(out), random(options.seed) {
        Cp932Encoder encoder;
        families = Encoded(encoder, kFamilyPieces);
        givens = Encoded(encoder, kGivenPieces);
        places = Encoded(encoder, kPlacePieces);
        sentences = Encoded(encoder, kSentences);
        titles = Encoded(encoder, kTitles);
        suffixCastle = Encoded(encoder, std::vector<const char*>{"城"})[0];
        suffixHouse = Encoded(encoder, std::vector<const char*>{"家"})[0];
        merchant = Encoded(encoder, std::vector<const char*>{"商人"})[0];
    }

    void Run() {
        const std::size_t scale = options.scale;
        if (options.shape == "realistic") {
            Realistic(scale);
        } else if (options.shape == "route-dense") {
            RouteDense(scale);
        } else if (options.shape == "route-chain") {
            Frame(10);
            out.Line("ShiroConnect {");
            for (std::size_t i = 0; i < 1000000 * scale; ++i) {
                out << "\tS" << i << ", S" << (i + 1) << ", LAND, 1";
                out.End();
            }
            out.Line("}");
        } else if (options.shape == "castles") {
            const std::size_t castles = 1000000 * scale;
            Frame(0);
            out.Line("Shiro {");
            for (std::size_t i = 0; i < castles; ++i) Castle(i, i % 50);
            out.Line("}");
            out.Line("ShiroConnect {");
            for (std::size_t i = 1; i < castles; ++i) Route(i, i / 2, "LAND");
            out.Line("}");
        } else if (options.shape == "variables") {
            Frame(10);
            const std::size_t events = 200000 * scale;
            for (std::size_t i = 0; i < events; ++i) {
                EventHead(i);
                out.Line("\tHappening {");
                out << "\t\tHAPPENING_DAINYUU, 0, 0, 0, 0, 0, 0, Var" << i << ", " << (i % 7);
                out.End();
                out.Line("\t}");
                // Every second variable is compared in a later event.
                if (i % 2 == 1) {
                    out.Line("\tCondition {");
                    out << "\t\tCONDITION_EQUAL, 0, 0, 0, 0, Var" << (i - 1) << ", 1";
                    out.End();
                    out.Line("\t}");
                }
                out.Line("}");
            }
        } else if (options.shape == "long-message") {
            Frame(10);
            EventHead(0);
            out.Line("\tMessage {");
            std::string line = "\t\t";
            std::size_t i = 0;
            while (line.size() < 50000000 * scale) line += sentences[i++ % sentences.size()];
            out.Line(line);
            out.Line("\t}");
            out.Line("}");
        } else if (options.shape == "findings") {
            // A report several times larger than the file: each castle's long name is written
            // once here and seven times in the report, as UTF-8.
            Frame(0);
            out.Line("Shiro {");
            Castle(0, 0);
            Castle(1, 1);
            for (std::size_t i = 2; i < 200000 * scale; ++i) FoundCastle(i);
            out.Line("}");
            out.Line("ShiroConnect {");
            Route(0, 1, "LAND");
            out.Line("}");
        } else {
            throw std::runtime_error("unknown shape " + options.shape);
        }
    }

private:
    std::size_t Below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    }
    const std::string& Pick(const std::vector<std::string>& texts) {
        return texts[Below(texts.size())];
    }

    void Header() {
        out.Line("// Generated scenario for the benchmark.");
        out.Line("StartYear: 1560");
        out.Line("BGM: \"sengoku_haru.mid\"");
        out.Line("");
    }

    // The few rows of every table that a shape needs to pass the checks: castles 0 to
    // castles - 1 joined in a chain, unless the shape writes castles or routes of its own.
    void Frame(std::size_t castles) {
        Header();
        out.Line("Daimyou {");
        for (std::size_t d = 0; d < 50; ++d) Daimyou(d);
        out.Line("}");
        if (castles > 0) {
            out.Line("Shiro {");
            for (std::size_t i = 0; i < castles; ++i) Castle(i, i % 50);
            out.Line("}");
            out.Line("ShiroConnect {");
            for (std::size_t i = 1; i < castles; ++i) Route(i - 1, i, i % 20 == 0 ? "SEA" : "LAND");
            out.Line("}");
        }
        out.Line("Bushou {");
        for (std::size_t i = 0; i < 10; ++i) General(i, 50);
        out.Line("}");
        out.Line("TradingPartner {");
        out << "\tT01, " << places[0] << merchant;
        out.End();
        out.Line("}");
    }

    void Daimyou(std::size_t d) {
        out << "\tD" << d << ", " << families[d % families.size()] << suffixHouse << d << ", B" << d
            << ", S" << d << ", " << (d % 16);
        out.End();
    }

    // Castle i is a trade port when i % 10 is 3 and a sea base with warships when i % 20 is 0,
    // where the islands start that are joined by sea; its values lie within their maximums.
    void Castle(std::size_t i, std::size_t owner) {
        const std::size_t scaleMax = 2 + Below(8);
        const bool port = i % 10 == 3;
        const bool seaBase = i % 20 == 0 && i > 0;
        const std::size_t mineMax = 100 + Below(200);
        out << "\tS" << i << ", " << Pick(places) << suffixCastle << ", "
            << (Below(2) == 0 ? "HIRAJIRO" : "YAMAJIRO") << ", " << scaleMax << ", "
            << (scaleMax - Below(2)) << ", " << 500 * scaleMax << ", " << 400 * scaleMax << ", "
            << 10000 * scaleMax << ", " << 8000 * scaleMax << ", " << 60 * scaleMax << ", "
            << 50 * scaleMax << ", " << mineMax << ", " << Below(mineMax)
            << (port ? ",YES, " : ",NO, ") << (port ? Below(5) : 0) << ", "
            << (seaBase ? Below(8) : 0) << (seaBase ? ",YES, " : ",NO, ") << Below(500) << ", "
            << Below(500) << ", D" << owner;
        out.End();
    }

    // A trade port without trade partners, with no route and so no waterway, yet a sea base
    // with warships, each initial value above its maximum.
    void FoundCastle(std::size_t i) {
        out << "\tS" << i << ", ";
        for (int piece = 0; piece < 8; ++piece) out << Pick(places);
        out << suffixCastle << ", HIRAJIRO, 2, 3, 0, 0, 1000, 1001, 10000, 10001, 100, 101"
            << ",YES, 3, 5,YES, 0, 0, D" << (i % 50);
        out.End();
    }

    void Route(std::size_t a, std::size_t b, std::string_view kind) {
        out << "\tS" << a << ", S" << b << ", " << kind << ", " << (1 + Below(4));
        out.End();
    }

    void General(std::size_t i, std::size_t daimyou) {
        const std::size_t birth = 1500 + Below(60);
        const bool unknown = Below(8) == 0;
        // About one general in a thousand has more guns than foot soldiers.
        const std::size_t ashigaru = 300 + Below(3000);
        const std::size_t guns = Below(1000) == 0 ? ashigaru + 1 : Below(ashigaru / 2);
        out << "\tB" << i << ", " << Pick(families) << Pick(givens) << ", D" << Below(daimyou)
            << ", S" << Below(daimyou) << ", " << (30 + Below(70)) << ", " << (30 + Below(70))
            << ", " << (30 + Below(70)) << ", " << (30 + Below(70)) << ", BUSHOU, "
            << (50 + Below(50)) << ", " << ashigaru << ", " << guns << ", " << birth << ", "
            << (unknown ? 0 : birth + 30 + Below(40)) << (unknown ? ", UNKNOWN, " : ", FIXED, ")
            << (Below(50) == 0 ? 1 : 0) << ", " << (100 + i % 900);
        out.End();
    }

    void EventHead(std::size_t e) {
        out << "Ev" << e << " {";
        out.End();
        out << "\tTitle: \"" << Pick(titles) << "\"";
        out.End();
    }

    // About 1 MB per unit: castles in one large network plus islands joined by SEA routes,
    // generals, and events with Condition, Message and Happening blocks.
    void Realistic(std::size_t scale) {
        const std::size_t daimyou = 40 * scale;
        const std::size_t castles = 1200 * scale;
        const std::size_t generals = 3000 * scale;
        const std::size_t events = 1100 * scale;
        const std::size_t partners = 20 * scale;
        Header();
        out.Line("Daimyou {");
        for (std::size_t d = 0; d < daimyou; ++d) Daimyou(d);
        out.Line("}");
        out.Line("");
        // Houses 4k and 4k + 1 are master and vassal, 4k + 2 and 4k + 3 at peace.
        out.Line("Doumei {");
        for (std::size_t d = 0; d + 1 < daimyou; d += 2) {
            const char* kind = d % 4 == 2 ? "FUSEN" : (Below(2) == 0 ? "JUUZOKU" : "SHINJUU");
            out << "\tD" << d << ", " << kind << ", D" << (d + 1);
            out.End();
        }
        out.Line("}");
        out.Line("");
        out.Line("Shiro {");
        for (std::size_t i = 0; i < castles; ++i) Castle(i, Below(daimyou));
        out.Line("}");
        out.Line("");
        // Every twentieth castle starts an island of five joined to the main land by sea.
        out.Line("ShiroConnect {");
        for (std::size_t i = 1; i < castles; ++i) {
            const bool islandStart = i % 20 == 0 && i + 5 < castles;
            const bool onIsland = i % 20 >= 1 && i % 20 <= 4 && i > 20;
            if (islandStart) {
                Route(i, Below(i), "SEA");
            } else if (onIsland) {
                Route(i, i - 1, "LAND");
            } else {
                Route(i, i - 1 - Below(std::min<std::size_t>(i, 30)), "LAND");
                if (Below(2) == 0) Route(i, i - 1 - Below(std::min<std::size_t>(i, 30)), "LAND");
            }
        }
        out.Line("}");
        out.Line("");
        TradingPartners(partners);
        // Partner p trades through ports 60p + 3, 60p + 13, ..., 60p + 53: every port once.
        out.Line("TradingPort {");
        for (std::size_t p = 0; p < partners; ++p) {
            out << "\tT" << p;
            for (std::size_t k = 0; k < 6; ++k) out << ", S" << (60 * p + 10 * k + 3);
            out.End();
        }
        out.Line("}");
        out.Line("");
        out.Line("Bushou {");
        for (std::size_t i = 0; i < generals; ++i) General(i, daimyou);
        out.Line("}");
        out.Line("");
        for (std::size_t e = 0; e < events; ++e) {
            Event(e, castles, daimyou, {.messageLines = 2, .kassen = true});
        }
    }

    // About 1 MB per unit, in the proportions of a large hand-made scenario: 200 daimyo, 2,000
    // castles, 6,000 routes, 3,000 generals and 300 events, where every check finds something.
    // The castles of a unit form a region joined by land, each castle to three others, mostly
    // near it in the file; islands joined by sea; a few castles of each kind that a check finds.
    void RouteDense(std::size_t scale) {
        const std::size_t daimyou = 200 * scale;
        const std::size_t castles = 2000 * scale;
        const std::size_t generals = 3000 * scale;
        const std::size_t events = 300 * scale;
        const std::size_t partners = 20 * scale;
        Header();
        out.Line("BGM: \"sengoku_natsu.mid\"");
        out.Line("Daimyou {");
        for (std::size_t d = 0; d < daimyou; ++d) Daimyou(d);
        out.Line("}");
        // Per hundred houses: vassal ties 10k + 1 under 10k, the vassals of 10k + 3 under a
        // second master too, the vassal 10k + 5 at peace with 10k + 6, the vassal 10k + 7 a
        // master of 10k + 8.
        out.Line("Doumei {");
        for (std::size_t d = 0; d + 10 <= daimyou; d += 10) {
            out << "\tD" << d << ", JUUZOKU, D" << (d + 1);
            out.End();
            if (d % 100 == 0) {
                out << "\tD" << (d + 2) << ", SHINJUU, D" << (d + 3);
                out.End();
                out << "\tD" << (d + 4) << ", JUUZOKU, D" << (d + 3);
                out.End();
                out << "\tD" << (d + 9) << ", JUUZOKU, D" << (d + 5);
                out.End();
                out << "\tD" << (d + 5) << ", FUSEN, D" << (d + 6);
                out.End();
                out << "\tD" << (d + 9) << ", SHINJUU, D" << (d + 7);
                out.End();
                out << "\tD" << (d + 7) << ", JUUZOKU, D" << (d + 8);
                out.End();
            }
        }
        out.Line("}");
        // Houses 100k + 99 own no castle.
        const auto owner = [&] {
            std::size_t d = Below(daimyou);
            return d % 100 == 99 ? d - 1 : d;
        };
        out.Line("Shiro {");
        for (std::size_t i = 0; i < castles; ++i) {
            // One castle in five hundred of each finding.
            switch (i % 500) {
                case 101:
                    FlawedCastle(i, owner(), 0);
                    break;
                case 202:
                    FlawedCastle(i, owner(), 1);
                    break;
                case 303:
                    FlawedCastle(i, owner(), 2);
                    break;
                case 404:
                    FlawedCastle(i, owner(), 3);
                    break;
                case 155:
                    FlawedCastle(i, owner(), 4);
                    break;  // trade ships, no port
                case 255:
                    FlawedCastle(i, owner(), 5);
                    break;  // sea base, no waterway
                case 355:
                    FlawedCastle(i, owner(), 6);
                    break;  // warships, no waterway
                default:
                    Castle(i, owner());
                    break;
            }
        }
        out.Line("}");
        out.Line("ShiroConnect {");
        const auto land = [&](std::size_t i) {
            // Castles 500k + 77 have no route; the last castle of all is joined by sea only,
            // by a route group of its own.
            std::size_t near = i - 1 - Below(std::min<std::size_t>(i, 40));
            if (near % 500 == 77) near = near > 0 ? near - 1 : 1;
            return near;
        };
        for (std::size_t i = 1; i + 2 < castles; ++i) {
            if (i % 500 == 77) continue;
            const bool islandStart = i % 20 == 0;
            const bool onIsland = i % 20 >= 1 && i % 20 <= 4 && i > 20;
            if (islandStart) {
                Route(i, land(i), "SEA");
                Route(i, i + 1, "LAND");
                Route(i, Below(i), "SEA");
            } else if (onIsland) {
                Route(i, i + 1, "LAND");
                Route(i, i - 1, "LAND");
                Route(i + 1, i - 1, "LAND");
            } else {
                Route(i, land(i), "LAND");
                Route(land(i), i, "LAND");
                Route(i, Below(i), "LAND");
            }
        }
        Route(castles - 2, castles - 1, "SEA");
        out.Line("}");
        TradingPartners(partners);
        // Partner p trades through the ports 100p + 3, 100p + 13, ..., 100p + 93, but for those
        // of 500k + 103, 500k + 203 and 500k + 303.
        out.Line("TradingPort {");
        for (std::size_t p = 0; p < partners; ++p) {
            out << "\tT" << p;
            for (std::size_t k = 0; k < 10; ++k) {
                const std::size_t port = 100 * p + 10 * k + 3;
                if (port % 500 != 103 && port % 500 != 203 && port % 500 != 303)
                    out << ", S" << port;
            }
            out.End();
        }
        out.Line("}");
        out.Line("Bushou {");
        for (std::size_t i = 0; i < generals; ++i) {
            // Per thousand generals one born after the start year, one dead before birth.
            if (i % 1000 == 500) {
                FixedGeneral(i, "1570, 1620");
            } else if (i % 1000 == 700) {
                FixedGeneral(i, "1530, 1520");
            } else {
                General(i, daimyou);
            }
        }
        out.Line("}");
        // Every hundredth event compares without an operand.
        for (std::size_t e = 0; e < events; ++e) {
            Event(e, castles, daimyou, {.messageLines = 8, .missingOperandEvery = 100});
        }
    }

    // The trade partners T0 to partners - 1, each the merchants of a place.
    void TradingPartners(std::size_t partners) {
        out.Line("TradingPartner {");
        for (std::size_t p = 0; p < partners; ++p) {
            out << "\tT" << p << ", " << Pick(places) << merchant;
            out.End();
        }
        out.Line("}");
    }

    // What an event of Event holds beside its date, castle owner and flag.
    struct EventShape {
        int messageLines = 2;
        bool kassen = false;                  // a battle counter compared and added to
        std::size_t missingOperandEvery = 0;  // e % n == n / 2 compares without an operand
    };

    // Event e: its conditions (a date, a castle's owner, the flag of the event before it), its
    // Message lines of Japanese text and the flag it sets, which every fiftieth event names
    // so that nothing uses it.
    void Event(std::size_t e, std::size_t castles, std::size_t daimyou, const EventShape& shape) {
        EventHead(e);
        out.Line("\tCondition {");
        out << "\t\tCONDITION_DATE, " << (1560 + Below(20)) << ", " << (1 + Below(12))
            << ", 0, 0, ,";
        out.End();
        out << "\t\tCONDITION_SHIRO_OWNER, S" << Below(castles) << ", D" << Below(daimyou)
            << ", 0, 0, ,";
        out.End();
        if (e > 0) {
            const bool missing = shape.missingOperandEvery > 0 &&
                                 e % shape.missingOperandEvery == shape.missingOperandEvery / 2;
            out << "\t\tCONDITION_EQUAL, 0, 0, 0, 0, Flag" << (e - 1) << (missing ? ", " : ", 1");
            out.End();
        }
        if (shape.kassen) {
            out << "\t\tCONDITION_LARGE_EQUAL, 0, 0, 0, 0, Kassen[" << Below(8) << "], 1";
            out.End();
        }
        out.Line("\t}");
        out.Line("\tMessage {");
        for (int k = 0; k < shape.messageLines; ++k) {
            out << "\t\t" << Pick(sentences) << Pick(sentences);
            out.End();
        }
        out.Line("\t}");
        out.Line("\tHappening {");
        out << "\t\tHAPPENING_DAINYUU, 0, 0, 0, 0, 0, 0, " << (e % 50 == 49 ? "Unused" : "Flag")
            << e << ", 1";
        out.End();
        if (shape.kassen) {
            out << "\t\tHAPPENING_ADD, 0, 0, 0, 0, 0, 0, Kassen[" << Below(8) << "], 1";
            out.End();
        }
        out.Line("\t}");
        out.Line("}");
    }

    // A general with fixed values but for the years of birth and death ("1570, 1620").
    void FixedGeneral(std::size_t i, std::string_view years) {
        out << "\tB" << i << ", " << Pick(families) << Pick(givens)
            << ", D1, S1, 50, 50, 50, 50, BUSHOU, 60, 500, 100, " << years << ", FIXED, 0, 100";
        out.End();
    }

    // A castle that one check finds: flaw 0 to 3 an initial value above its maximum (scale,
    // kokudaka, economy, mine), 4 trade ships outside a port, 5 a sea base and 6 warships
    // without a waterway (the castle's routes are all by land).
    void FlawedCastle(std::size_t i, std::size_t owner, int flaw) {
        const int scaleMax = 5, kokudakaMax = 2500, economyMax = 300, mineMax = 200;
        out << "\tS" << i << ", " << Pick(places) << suffixCastle << ", HIRAJIRO, " << scaleMax
            << ", " << (flaw == 0 ? scaleMax + 1 : scaleMax) << ", 2500, 2000, " << kokudakaMax
            << ", " << (flaw == 1 ? kokudakaMax + 10 : kokudakaMax) << ", " << economyMax << ", "
            << (flaw == 2 ? economyMax + 1 : economyMax) << ", " << mineMax << ", "
            << (flaw == 3 ? mineMax + 5 : mineMax) << ",NO, " << (flaw == 4 ? 2 : 0) << ", "
            << (flaw == 6 ? 3 : 0) << (flaw == 5 ? ",YES, " : ",NO, ") << Below(500) << ", "
            << Below(500) << ", D" << owner;
        out.End();
    }

    const Options& options;
    Writer& out;
    std::mt19937_64 random;
    std::vector<std::string> families, givens, places, sentences, titles;
    std::string suffixCastle, suffixHouse, merchant;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument("missing value");
        const std::string value = argv[++i];
        if (arg == "--scale") {
            options.scale = std::stoul(value);
        } else if (arg == "--shape") {
            options.shape = value;
        } else if (arg == "--seed") {
            options.seed = std::stoull(value);
        } else if (arg == "-o") {
            options.output = value;
        } else {
            throw std::invalid_argument("unknown option");
        }
    }
    if (options.output.empty() || options.scale == 0) throw std::invalid_argument("no output");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception&) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    try {
        Writer out(options.output);
        Generator(options, out).Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scenario-gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
