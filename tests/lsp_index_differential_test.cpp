// The editor's definitions, references and outline held against a plain reading of generated
// scenarios, written here line by line from the reader's rules: every id field that the checks
// compare, and every row of every table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "scenario/cp932.h"
#include "scenario/cp932_table_encoder.h"
#include "scenario/numbers.h"
#include "tests/lsp_test_support.h"
#include "tests/scenario_generator.h"

namespace {

using Json = nlohmann::json;

// Ids are matched within one table only: the same key under kShiro and kBushou names two different
// things.
enum Table { kDaimyou, kShiro, kBushou };

// A field that defines or names an id, at its line (from 0) and the UTF-16 column where its
// trimmed text starts.
struct Relation {
    // Line and start together are the place that a request asks about. Relations of different rows
    // can share a place when a line is read under several open sections.
    std::uint32_t line;
    std::uint32_t start;
    Table table;
    bool defines;
    // May be empty, as for a TradingPort field that holds nothing but "&+"; the test asks nothing
    // about such a field.
    std::string key;
};

using Place = std::pair<std::uint32_t, std::uint32_t>;

// What the server's answers are held against. Rows are a multiset so that a row listed twice in
// the outline is a difference and not hidden.
struct PlainReading {
    std::vector<Relation> relations;
    std::multiset<std::pair<std::string, std::uint32_t>> rows;  // section keyword, line
};

// Only spaces go, since Cut has deleted the TABs by then. For "  ab " begin is 2 and the last
// character is at 3, which gives a length of 2. Text of spaces alone returns early, before npos
// could be used as a start.
std::string Trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return "";
    return std::string(text.substr(begin, text.find_last_not_of(' ') + 1 - begin));
}

// Drops each "&+" wherever it stands and keeps a lone "&": "a&+b&" becomes "ab&". The extra step
// passes the "+", the loop's own step goes on from there.
std::string WithoutMarks(std::string text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "&+") == 0) {
            ++at;
        } else {
            kept += text[at];
        }
    }
    return kept;
}

// Starts with one empty line, so text that ends in a line end has an empty last line and empty
// text has one line. CR LF, CR and LF each end a line once: "a\r\nb\rc" makes three. Line numbers
// must agree with the server's, so blank lines are kept.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n') {
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            lines.emplace_back();
        } else {
            lines.back() += text[at];
        }
    }
    return lines;
}

// A field of a line: its text as the reader reads it and the column of its first character
// that is no space, if any.
struct Field {
    std::string text;
    // Without a value the field is blank, and no relation is made of it.
    std::optional<std::uint32_t> start;
};

// The line's fields: the editor's characters, read as a saved file reads them (a character that
// Shift_JIS lacks is "?"), TABs and double quotes deleted, cut at "," and ":".
std::vector<Field> Cut(const std::string& line) {
    std::vector<UnencodableCharacter> unencodable;
    std::vector<Field> fields(1);
    std::uint32_t column = 0;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t length = 1;
        // The lead byte gives the character's length in UTF-8. The loop moves by whole characters,
        // so it does not stop on a continuation byte as long as the line is valid UTF-8.
        const auto lead = static_cast<unsigned char>(line[at]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        const std::string character = line.substr(at, length);
        at += length;
        // A character of four bytes is a surrogate pair in UTF-16, two columns wide; the others
        // are one.
        const std::uint32_t units = length == 4 ? 2 : 1;
        // Deleted from the text but still counted in the column, because the editor shows them: a
        // TAB and a quote before "ab" leave the field "ab" with its start at 2.
        if (character == "\t" || character == "\"") {
            column += units;
            continue;
        }
        if (character == "," || character == ":") {
            fields.emplace_back();
        } else {
            // Only the list filled by the call matters here, so the encoded bytes are dropped by
            // the comma operator.
            const bool lacking = (EncodeCp932ByTable(character, unencodable), !unencodable.empty());
            fields.back().text += lacking ? "?" : character;
            if (character != " " && !fields.back().start) fields.back().start = column;
        }
        column += units;
    }
    return fields;
}

// The scenario read by its rules, one line after another, as directly as they are said.
PlainReading ReadPlainly(std::string_view text) {
    PlainReading reading;
    // The place in this array is the section's number. The keywords, the needs, the open flags and
    // the cases of the switch use the same numbers, so a change of order has to be made in all of
    // them.
    const char* const openers[] = {"Daimyou {", "Doumei {",      "Shiro {",     "ShiroConnect {",
                                   "Bushou {",  "TradingPartner {", "TradingPort {", "Condition {",
                                   "Message {", "Happening {"};
    const char* const keywords[] = {"Daimyou",        "Doumei",      "Shiro",     "ShiroConnect",
                                    "Bushou",         "TradingPartner", "TradingPort", "Condition",
                                    "Message",        "Happening"};
    // The fields each rule needs; Doumei takes lines of exactly three.
    const std::size_t needs[] = {2, 3, 20, 3, 16, 2, 0, 7, 0, 9};
    const std::vector<std::string> lines = Lines(text);
    // Opening a section does not close another, so several can be open at once and one line can be
    // a row of each.
    bool open[10] = {};
    std::string previousLast;
    for (std::uint32_t number = 0; number < lines.size(); ++number) {
        const std::vector<Field> fields = Cut(lines[number]);
        std::string whole;
        for (const Field& field : fields) whole += field.text + ",";
        // The fields are joined again with ",", the last one taken off, to see whether the line is
        // blank or a comment. Lines skipped here leave previousLast alone, so a continuation
        // reaches over them.
        const std::string trimmed = Trim(whole.substr(0, whole.size() - 1));
        if (trimmed.empty() || trimmed.starts_with("//")) continue;

        // Closing is tried on a copy, so that a line that fails later changes no section. The "}"
        // is compared untrimmed: one with a space before it closes nothing.
        bool openAfter[10];
        std::copy(std::begin(open), std::end(open), openAfter);
        if (fields[0].text == "}") std::fill(std::begin(openAfter), std::end(openAfter), false);
        // A line after one whose last field ends in "&+" makes no rows, unless TradingPort is
        // open, where each line is read for itself. It can still close or open sections.
        const bool continuation = !openAfter[6] && Trim(previousLast).ends_with("&+");
        bool fails = false;
        std::vector<Relation> relations;
        std::vector<std::string> rows;
        const auto relate = [&](std::size_t field, Table table, bool defines, std::string key) {
            if (fields[field].start) {
                relations.push_back({number, *fields[field].start, table, defines, key});
            }
        };
        // One field that is no number fails the line for every section. The places given below lie
        // under the section's need, checked beforehand, so the index holds.
        const auto numbers = [&](std::initializer_list<std::size_t> places) {
            for (std::size_t place : places) {
                if (!ParseLenientNumber(fields[place].text)) fails = true;
            }
        };
        for (std::size_t section = 0; section < 10 && !continuation; ++section) {
            if (!openAfter[section]) continue;
            if (section == 1) {
                // In Doumei a line of another shape is passed over without failing, unlike a short
                // line in other sections.
                if (fields.size() != 3) continue;
                const std::string keyword = Trim(fields[1].text);
                if (keyword != "FUSEN" && keyword != "JUUZOKU" && keyword != "SHINJUU") continue;
            } else if (fields.size() < needs[section]) {
                fails = true;
                break;
            }
            rows.push_back(keywords[section]);
            // Sections without a case here make a row but no relations.
            switch (section) {
                case 0:
                    relate(0, kDaimyou, true, Trim(fields[0].text));
                    break;
                case 1:
                    relate(0, kDaimyou, false, Trim(fields[0].text));
                    relate(2, kDaimyou, false, Trim(fields[2].text));
                    break;
                case 2:
                    numbers({3, 4, 7, 8, 9, 10, 11, 12, 14, 15});
                    relate(0, kShiro, true, Trim(fields[0].text));
                    relate(19, kDaimyou, false, Trim(fields[19].text));
                    break;
                case 3:
                    relate(0, kShiro, false, Trim(fields[0].text));
                    relate(1, kShiro, false, Trim(fields[1].text));
                    break;
                case 4:
                    numbers({10, 11, 12, 13, 15});
                    relate(0, kBushou, true, Trim(fields[0].text));
                    break;
                case 6:
                    // The first field is no id. Marks go before trimming, so "S01 &+" gives "S01"
                    // and not "S01 ".
                    for (std::size_t place = 1; place < fields.size(); ++place) {
                        relate(place, kShiro, false, Trim(WithoutMarks(fields[place].text)));
                    }
                    break;
            }
        }
        if (!continuation && fields[0].text == "Title" && fields.size() < 2) fails = true;
        const std::string key = Trim(fields[0].text);
        if (key == "StartYear") {
            // The count is tested first, so fields[1] is not read on a line that has only the key.
            fails = fails || fields.size() < 2 ||
                    ParseStrictInteger(fields[1].text).status != StrictNumberStatus::kOk;
        }
        // A line that fails is as if it were empty.
        if (fails) continue;
        // From here on the line counts: sections, relations, rows and previousLast change only for
        // a line that did not fail.
        std::copy(std::begin(openAfter), std::end(openAfter), open);
        // Sections open after the rows are made, so an opener is no row of its own section. An
        // opener met while Daimyou is open has one field where two are needed: unless it continues
        // a line, it fails and opens nothing.
        for (std::size_t section = 0; section < 10; ++section) {
            if (key == openers[section]) open[section] = true;
        }
        reading.relations.insert(reading.relations.end(), relations.begin(), relations.end());
        for (const std::string& row : rows) reading.rows.insert({row, number});
        previousLast = fields.back().text;
    }
    return reading;
}

// The generated scenario as an editor holds it, bent in ways that change nothing the reader
// reads: TABs and double quotes here and there, a ":" for a ",", and now and then a character
// that Shift_JIS lacks before a separator. Lines whose bytes are no CP932 are left empty.
std::string EditorText(std::uint32_t seed) {
    const std::string bytes = GenerateScenarioText(seed);
    // Seeded like the scenario, so a seed that fails gives the same text again.
    std::mt19937 dice(seed);
    const auto chance = [&](unsigned percent) { return dice() % 100 < percent; };
    Cp932Decoder decoder;
    std::string text;
    std::size_t start = 0;
    // The start may equal the size after a final line end; that last empty line is taken before
    // the loop breaks.
    while (start <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        std::string line;
        if (decoder.Decode(std::string_view(bytes).substr(start, end - start), line)) line.clear();
        std::string bent = chance(20) ? "\t" : "";
        for (char c : line) {
            // The added character is two columns wide, so fields after it start further right than
            // their bytes alone suggest.
            if (c == ',' && chance(10)) bent += "😀";
            if (c == ',' && chance(25)) {
                bent += ':';
                continue;
            }
            // Only before a character's first byte.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && chance(4)) bent += '"';
            bent += c;
        }
        text += bent;
        if (end == bytes.size()) break;
        // The line end is copied as it was, CR LF as a pair, so bending a line does not change the
        // line numbers.
        const std::size_t ending = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        text += bytes.substr(end, ending);
        start = end + ending;
    }
    return text;
}

// Keeps the order and any duplicates of the answer, which the test checks apart from the places
// themselves. A null answer counts as no places.
std::vector<Place> Places(const Json& locations) {
    std::vector<Place> places;
    if (locations.is_null()) return places;
    for (const Json& location : locations) {
        places.emplace_back(location["range"]["start"]["line"].get<std::uint32_t>(),
                            location["range"]["start"]["character"].get<std::uint32_t>());
    }
    return places;
}

// Each symbol hands its name down as the section of its children, so a row is recorded with the
// keyword it is nested under. A row at the top level would get an empty section and match nothing
// in the plain reading.
void CollectRows(const Json& symbols, const std::string& section,
                 std::multiset<std::pair<std::string, std::uint32_t>>& rows) {
    for (const Json& symbol : symbols) {
        if (symbol["kind"] == 19) {
            rows.insert({section, symbol["range"]["start"]["line"].get<std::uint32_t>()});
        }
        if (symbol.contains("children")) {
            CollectRows(symbol["children"], symbol["name"].get<std::string>(), rows);
        }
    }
}

TEST(LspIndexDifferentialTest, RequestsAnswerAsThePlainReadingOfGeneratedScenarios) {
    const std::string uri = "file:///generated.snr";
    std::size_t asked = 0;
    for (std::uint32_t seed = 0; seed < 120; ++seed) {
        SCOPED_TRACE(seed);
        const std::string text = EditorText(seed);
        const PlainReading reading = ReadPlainly(text);
        // A new session for each seed, so the URI used again carries nothing over from the
        // scenario before.
        ServerSession session;
        session.Open(uri, text);
        const auto place = [](const Relation& r) { return Place{r.line, r.start}; };
        for (const Relation& field : reading.relations) {
            if (field.key.empty()) continue;
            // What the checks compare with this field, through each row it is a field of.
            std::set<Place> definitions;
            std::set<Place> references;
            // Gathers every relation at the asked place, then all that share a table and key with
            // one of them. A field read under two sections thus expects the answers of both
            // together.
            for (const Relation& same : reading.relations) {
                if (place(same) != place(field)) continue;
                for (const Relation& other : reading.relations) {
                    if (other.table != same.table || other.key != same.key) continue;
                    // Definitions are references too, since the request includes declarations.
                    references.insert(place(other));
                    if (other.defines) definitions.insert(place(other));
                }
            }
            const Json position = {{"textDocument", {{"uri", uri}}},
                                   {"position", {{"line", field.line}, {"character", field.start}}},
                                   {"context", {{"includeDeclaration", true}}}};
            const std::vector<Place> defined =
                Places(session.Request("textDocument/definition", position));
            const std::vector<Place> referred =
                Places(session.Request("textDocument/references", position));
            EXPECT_EQ(std::set<Place>(defined.begin(), defined.end()), definitions)
                << "definition at " << field.line << ":" << field.start << " " << field.key;
            EXPECT_TRUE(std::is_sorted(defined.begin(), defined.end()));
            EXPECT_EQ(std::set<Place>(referred.begin(), referred.end()), references)
                << "references at " << field.line << ":" << field.start << " " << field.key;
            // The comparison as sets would hide a place given twice; the size shows it.
            EXPECT_EQ(referred.size(), references.size());
            ++asked;
        }
        std::multiset<std::pair<std::string, std::uint32_t>> rows;
        CollectRows(session.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}),
                    "", rows);
        EXPECT_EQ(rows, reading.rows);
    }
    // The scenarios name ids enough to hold the answers to.
    EXPECT_GT(asked, 2000U);
}

}  // namespace
