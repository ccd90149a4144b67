// Tests of reading scenario text into the tables: lines, sections, every column, and failures.
#include "scenario/scenario_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "scenario/check_error.h"
#include "scenario/line_reader.h"
#include "tests/failure_of.h"
#include "tests/row_columns.h"
#include "tests/test_support.h"

namespace {

// Reads UTF-8 scenario text as the CP932 bytes of a scenario file.
ScenarioTables Read(std::string_view text, const ReadLimits& limits = {}) {
    // The expected texts are UTF-8 literals while the reader takes CP932, so the input is
    // converted here first. Tests that need undecodable bytes call ReadScenarioBytes directly,
    // because this helper would convert those bytes too.
    return ReadScenarioBytes(Cp932(text), limits);
}

// Each line followed by CR LF.
std::string Lines(std::initializer_list<std::string_view> lines) {
    // The last line gets its CR LF as well, so two results can be joined without running lines
    // together. The count-limit test relies on this when it appends one more line to a text that
    // already fills the limit.
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// A line of count fields where field i holds the number i, except the fields given.
std::string NumberedLine(int count,
                         std::initializer_list<std::pair<int, std::string_view>> given = {}) {
    // count must be at least 1, because field 0 starts the line without a check, and each given
    // index must be below count. For example, NumberedLine(3, {{1, "x"}}) gives "0,x,2". The
    // numbers make a column taken from the wrong field visible in the expected row.
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) fields.push_back(std::to_string(i));
    for (const auto& [index, text] : given) fields[static_cast<std::size_t>(index)] = text;
    std::string line = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) line += "," + fields[i];
    return line;
}

// For vectors and for the tables that hand out unpacked copies of their rows.
template <typename Table>
void ExpectRows(const Table& actual, const std::vector<typename Table::value_type>& expected) {
    // The sizes must agree before the loop, which indexes both lists by the position in actual. A
    // failed ASSERT leaves only this helper, so the calling test still runs its remaining checks.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(Columns(actual[i]), Columns(expected[i]));
    }
}

// Copies the ids in table order, repeated ones included, into strings that do not depend on the
// tables. The result therefore stays usable when the argument is a temporary, as in
// DaimyouIds(Read(text)).
std::vector<std::string> DaimyouIds(const ScenarioTables& tables) {
    std::vector<std::string> ids;
    for (const DaimyouRow& row : tables.daimyouTable) ids.emplace_back(row.daimyouId);
    return ids;
}

// A list of the tables as texts of its own, to compare with expected texts.
std::vector<std::string> Texts(const std::vector<std::string_view>& list) {
    return std::vector<std::string>(list.begin(), list.end());
}

// TradingPortList is a type of its own and not a vector of views, so it needs this overload. Both
// overloads keep order, repeats and empty entries.
std::vector<std::string> Texts(const TradingPortList& list) {
    return std::vector<std::string>(list.begin(), list.end());
}

// Uses EXPECT throughout, so one run reports each table that is unexpectedly filled. The two zeros
// are what a file without a StartYear or BGM line leaves behind.
void ExpectEmpty(const ScenarioTables& tables) {
    EXPECT_TRUE(tables.daimyouTable.empty());
    EXPECT_TRUE(tables.fusenMembers.empty());
    EXPECT_TRUE(tables.subordinationTies.empty());
    EXPECT_TRUE(tables.shiroTable.empty());
    EXPECT_TRUE(tables.shiroConnectTable.empty());
    EXPECT_TRUE(tables.tradingPartnerTable.empty());
    EXPECT_TRUE(tables.tradingPortList.empty());
    EXPECT_TRUE(tables.bushouTable.empty());
    EXPECT_TRUE(tables.eventTable.empty());
    EXPECT_EQ(tables.startYear, 0);
    EXPECT_EQ(tables.bgmCount, 0);
}

// The full size is reserved first because callers build texts of several megabytes: 1,500,000
// copies of a three-byte UTF-8 character take 4.5 MB.
std::string Repeat(std::string_view text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// ---- Lines, fields and sections ----

TEST(ScenarioReaderLines, EmptyOrCommentOnlyFileReadsToEmptyTables) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The second case holds four line ends: CR LF, LF, a lone CR and CR LF. The last case ends the
    // file inside a comment, so the final line must be handled without a line end to finish it.
    const Case kCases[] = {
        {"empty file", ""},
        {"line ends only", "\r\n\n\r\r\n"},
        {"comments, indented or not", "// header\r\n   // spaces\r\n\t// tab\r\n\r\n"},
        {"a comment without a line end", "//"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectEmpty(Read(c.text));
    }
}

TEST(ScenarioReaderLines, CrLfLoneCrAndLoneLfEachEndALine) {
    // The line of D4 has no line end and its section has no closing brace, yet it must still
    // become a row. The "\n\r" before it adds an empty line, which is skipped.
    const ScenarioTables tables = Read("Daimyou {\r\nD1,a\rD2,b\nD3,c\n\rD4,d");
    ExpectRows(tables.daimyouTable, {{"D1", "a"}, {"D2", "b"}, {"D3", "c"}, {"D4", "d"}});

    // LF then CR is two line ends, so the empty line between them is counted.
    EXPECT_EQ(FailureOf([] { Read("Daimyou {\r\nD1,a\rD2,b\n\rD3\r\n"); }),
              "5行目：大名（Daimyou）の行にはフィールドが2個必要ですが、1個しかありません。");
}

TEST(ScenarioReaderLines, NormalisedLineIsCutAtCommasAndColons) {
    // id and name1 are the expected first two columns of the one daimyo row. Tabs and double
    // quotes are deleted before the cut, so quotes protect nothing: D1,"Oda, Nobunaga" becomes the
    // three fields D1, Oda and " Nobunaga", and the third is dropped.
    struct Case {
        const char* name;
        const char* line;
        const char* id;
        const char* name1;
    };
    const Case kCases[] = {
        {"tabs are deleted", "\tD1\t,\t織\t田\t", "D1", "織田"},
        {"double quotes are deleted", "\"D1\",\"織田\"", "D1", "織田"},
        {"a quoted comma still cuts", "D1,\"Oda, Nobunaga\"", "D1", "Oda"},
        {"a colon cuts like a comma", "D1:12:30", "D1", "12"},
        {"the id is trimmed, the name is not", "  D1 , 織田 ", "D1", " 織田 "},
        {"only U+0020 spaces are trimmed", " 　D1　 ,x", "　D1　", "x"},
        {"an empty field stays", "D1,,x", "D1", ""},
        {"// inside a field is text", "D1,a//b", "D1", "a//b"},
        {"a lone separator gives two empty fields", ":", "", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScenarioTables tables = Read(Lines({"Daimyou {", c.line, "}"}));
        ExpectRows(tables.daimyouTable, {{c.id, c.name1}});
    }
}

TEST(ScenarioReaderLines, BlankAndCommentLinesAreIgnored) {
    struct Case {
        const char* name;
        const char* line;
    };
    // Each of these stands inside an open daimyo section, where a line of one field fails the run.
    // Getting just the row D1 therefore proves that the line was skipped before the record rules.
    // The last two cases become "//x" only once quotes or tabs are deleted, so the comment test
    // has to come after that deletion.
    const Case kIgnored[] = {
        {"empty", ""},
        {"spaces", "   "},
        {"tabs and spaces", "\t \t "},
        {"double quotes and spaces", " \"\" \" "},
        {"comment", "//x"},
        {"comment indented with spaces", "   // x"},
        {"comment indented with a tab", "\t//x"},
        {"comment in quotes", "\"//\"x"},
        {"slashes apart only by a tab", "/\t/x"},
    };
    for (const Case& c : kIgnored) {
        SCOPED_TRACE(c.name);
        const ScenarioTables tables = Read(Lines({"Daimyou {", c.line, "D1,a", "}"}));
        ExpectRows(tables.daimyouTable, {{"D1", "a"}});
    }

    // These reach the daimyo rule, which needs a second field.
    const Case kNotIgnored[] = {
        {"slashes apart by a space", "/ /x"},
        {"ideographic space only", "　"},
        {"ideographic space before the slashes", "　//x"},
        {"slashes after text", "x //"},
    };
    for (const Case& c : kNotIgnored) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] {
                      Read(Lines({"Daimyou {", c.line}));
                  }),
                  "2行目：大名（Daimyou）の行にはフィールドが2個必要ですが、1個しかありません。");
    }
}

TEST(ScenarioReaderLines, FieldZeroOfExactlyCloseBraceClosesEverySection) {
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::string> fusenMembers;
    };
    // Field 0 is compared after tabs and quotes are deleted but before spaces are trimmed.
    // "},FUSEN,C" closes the section first and so adds no members. In "} ,FUSEN,C" field 0 is "}
    // ", which closes nothing; the line is then an ordinary record whose trimmed first id is "}",
    // and the section stays open for A and B.
    const std::vector<Case> kCases = {
        {"bare brace", "}", {}},
        {"brace between tabs", "\t}\t", {}},
        {"brace in quotes", "\"}\"", {}},
        {"brace with further fields, itself no record", "},FUSEN,C", {}},
        {"brace before a colon", "}:x", {}},
        {"space before the brace", " }", {"A", "B"}},
        {"space after the brace", "} ", {"A", "B"}},
        {"two braces", "}}", {"A", "B"}},
        {"space after the brace in field 0", "} ,FUSEN,C", {"}", "C", "A", "B"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScenarioTables tables = Read(Lines({"Doumei {", c.line, "A,FUSEN,B"}));
        EXPECT_EQ(Texts(tables.fusenMembers), c.fusenMembers);
    }
}

TEST(ScenarioReaderLines, SectionsOpenTogetherCloseTogetherAndContinueWhenReopened) {
    // One closing brace ends the daimyo and castle sections together, so D2 and S2 belong to no
    // section and leave no row. "Block {:x" opens nothing, and as it has two fields rather than
    // three, the alliance rule passes over it. Reopening the daimyo section appends D3 after the
    // earlier rows.
    const ScenarioTables tables = Read(Lines({
        "Daimyou {",
        "Shiro {:",  // a daimyo row, and it opens the castle section as well
        NumberedLine(20, {{0, "S1"}, {1, " 城"}}),  // a row of both
        "}",
        "D2,b",
        NumberedLine(20, {{0, "S2"}}),
        "Doumei {",
        "Block {:x",
        "A,FUSEN,B",
        "}",  // braces are not counted: this closes the alliance section
        "C,FUSEN,D",
        "Daimyou {",
        "D3,c",
        "}",
    }));
    // The castle row keeps the leading space of its name in the daimyo table too, since both rules
    // read the same cut fields.
    ExpectRows(tables.daimyouTable, {{"Shiro {", ""}, {"S1", " 城"}, {"D3", "c"}});
    ASSERT_EQ(tables.shiroTable.size(), 1u);
    EXPECT_EQ(tables.shiroTable[0].shiroId, "S1");
    EXPECT_EQ(Texts(tables.fusenMembers), (std::vector<std::string>{"A", "B"}));
}

TEST(ScenarioReaderLines, OpenerIsKeywordOneSpaceAndBraceAsTrimmedFieldZero) {
    struct Case {
        const char* name;
        const char* line;
        std::size_t rows;
    };
    // A line that is no opener leaves D1 outside any section, which gives 0 rows without a
    // failure. "Daimyou {:x" has two fields and would pass as a daimyo row, but the expected count
    // of 1 shows that an opener is not a record of the section it has just opened.
    const Case kCases[] = {
        {"exact", "Daimyou {", 1},
        {"surrounded by spaces", "   Daimyou {   ", 1},
        {"surrounded by tabs", "\tDaimyou {\t", 1},
        {"in quotes", "\"Daimyou {\"", 1},
        {"with further fields", "Daimyou {:x", 1},
        {"no space before the brace", "Daimyou{", 0},
        {"two spaces before the brace", "Daimyou  {", 0},
        {"ideographic space before the brace", "Daimyou　{", 0},
        {"lower case", "daimyou {", 0},
        {"upper case", "DAIMYOU {", 0},
        {"text after the brace", "Daimyou { x", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(Lines({c.line, "D1,a"})).daimyouTable.size(), c.rows);
    }
}

TEST(ScenarioReaderLines, RecordRulesRunInFixedOrder) {
    // Each line that fails is a record of two open sections, opened in the reverse of the rule
    // order; the failure names the rule that comes first.
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The second opener must itself pass as a record of the section already open, or the run would
    // fail one line too early. That is why "Daimyou {:" carries a colon, giving the two fields a
    // trade partner needs, and why the castle opener is padded to 16 fields inside the general
    // section.
    const std::vector<Case> kCases = {
        {"daimyo before trade partner", Lines({"TradingPartner {", "Daimyou {:", "x"}),
         "3行目：大名（Daimyou）の行にはフィールドが2個必要ですが、1個しかありません。"},
        {"castle before general", Lines({"Bushou {", NumberedLine(16, {{0, "Shiro {"}}), "x"}),
         "3行目：城（Shiro）の行にはフィールドが20個必要ですが、1個しかありません。"},
        {"route before general",
         Lines({"Bushou {", NumberedLine(16, {{0, "ShiroConnect {"}}), "a,b"}),
         "3行目：経路（ShiroConnect）の行にはフィールドが3個必要ですが、2個しかありません。"},
        {"general before trade partner", Lines({"TradingPartner {", "Bushou {:", "x"}),
         "3行目：武将（Bushou）の行にはフィールドが16個必要ですが、1個しかありません。"},
        {"title before condition", Lines({"Condition {", "Title"}),
         "2行目：タイトル（Title）の行にはフィールドが2個必要ですが、1個しかありません。"},
        {"condition before happening",
         Lines({"Happening {", NumberedLine(9, {{0, "Condition {"}}), "x"}),
         "3行目：条件（Condition）の行にはフィールドが7個必要ですが、1個しかありません。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { Read(c.text); }), c.message);
    }
}

TEST(ScenarioReaderLines, LineAfterOneEndingInContinuationMarkReachesNoRecordRule) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> ids;
    };
    // The mark counts when the last field, with its spaces trimmed, ends in "&+". The marked line
    // is still a row itself; only the next line that is not ignored is withheld. In the second
    // case D1 withholds D2, D2 withholds D3, and D3 has no mark, so D4 is read. Withholding skips
    // the record rules but not the closing brace, as the last case shows.
    const std::vector<Case> kCases = {
        // D2 has one field: reaching the daimyo rule would fail the run.
        {"the next line is withheld", {"D1,a &+ ", "D2", "D3,c"}, {"D1", "D3"}},
        {"each withheld line decides about the next",
         {"D1,a&+", "D2,b&+", "D3,c", "D4,d"},
         {"D1", "D4"}},
        {"ignored lines between keep the chain",
         {"D1,a&+", "// note", "", "\t", "D2", "D3,c"},
         {"D1", "D3"}},
        {"a colon before the mark makes it the last field",
         {"D1,a:&+", "D2", "D3,c"},
         {"D1", "D3"}},
        {"the mark in an earlier field", {"D1,a&+,b", "D2,c"}, {"D1", "D2"}},
        {"the mark inside the last field", {"D1,a&+b", "D2,c"}, {"D1", "D2"}},
        {"ampersand and plus apart", {"D1,a& +", "D2,c"}, {"D1", "D2"}},
        {"a withheld closing line still closes", {"D1,a&+", "}", "D2,b"}, {"D1"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string text = Lines({"Daimyou {"});
        for (const std::string& line : c.lines) text += line + "\r\n";
        // The ids alone tell which lines became rows, since each line of a case has its own id.
        EXPECT_EQ(DaimyouIds(Read(text)), c.ids);
    }
}

TEST(ScenarioReaderLines, HeaderKeysAndOpenersApplyOnEveryLine) {
    // Five lines count as BGM: "BGM:title.mid", " BGM ", the one in the daimyo section, the one in
    // the message section and the one after "x,y &+". The key must equal the whole trimmed field
    // 0, case included, so "bgm:x", "BGMX" and "BGM x" do not count.
    const ScenarioTables tables = Read(Lines({
        "BGM:title.mid",
        " BGM ",
        "bgm:x",
        "BGMX",
        "BGM x",
        "Daimyou {",
        "BGM,battle.mid",  // counted, and a daimyo row
        "StartYear:1560",  // read, and a daimyo row
        "}",
        "Message {",
        "BGM",  // counted, and a message row
        "}",
        "x,y &+",
        "BGM",  // counted on a continuation line
        "x &+",
        "Daimyou {",  // opens on a continuation line
        "D1,a",
        "}",
        "x &+",
        "StartYear:1600",  // read on a continuation line
    }));
    // A later StartYear replaces an earlier one, so 1600 from the withheld line wins over the 1560
    // read inside the daimyo section.
    EXPECT_EQ(tables.bgmCount, 5);
    EXPECT_EQ(tables.startYear, 1600);
    ExpectRows(tables.daimyouTable, {{"BGM", "battle.mid"}, {"StartYear", "1560"}, {"D1", "a"}});
    ASSERT_EQ(tables.eventTable.size(), 1u);
    EXPECT_EQ(tables.eventTable[0].messageText, "BGM");
}

TEST(ScenarioReaderLines, StartYearIsReadStrictly) {
    struct Value {
        const char* name;
        std::string text;
        std::int32_t startYear;
    };
    // Halves go to the even neighbour: 1560.5 gives 1560 and 1561.5 gives 1562. Only field 1 is
    // converted, which is why "abc" after a second comma does no harm. A line whose key does not
    // match leaves the year at 0 and is no failure.
    const std::vector<Value> kValues = {
        {"whole number", "StartYear:1560", 1560},
        {"half rounds to even, down", "StartYear:1560.5", 1560},
        {"half rounds to even, up", "StartYear:1561.5", 1562},
        {"spaces around the value", "StartYear: 1560 ", 1560},
        {"tabs and spaces around the key", "\t StartYear :1560", 1560},
        {"quoted", "\"StartYear\":\"1560\"", 1560},
        {"sign and a bare point", "StartYear:-1560.", -1560},
        {"lowest value", "StartYear:-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"fields after the value are not read", "StartYear:1560,abc", 1560},
        {"the last line wins", Lines({"StartYear:1560", "StartYear:1600"}), 1600},
        {"no separator, no key", "StartYear 1560", 0},
        {"lower case, no key", "startyear:1560", 0},
    };
    for (const Value& c : kValues) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.text).startYear, c.startYear);
    }

    struct Failure {
        const char* name;
        std::string text;
        std::string message;
    };
    // This reading is stricter than that of table columns: 1e3 fails here but is 1000 in a general
    // row. 2147483647.5 lies halfway between an odd and an even number and rounds to 2147483648,
    // one above the range. The quoted value is cut by characters and not by bytes, so 33 copies of
    // a three-byte character show 32 and an ellipsis.
    const std::vector<Failure> kFailures = {
        {"empty value", "StartYear:", "1行目：StartYear の値「」は整数ではありません。"},
        {"no value", Lines({"// header", "StartYear"}), "2行目：StartYear の行に値がありません。"},
        {"text", "StartYear:abc", "1行目：StartYear の値「abc」は整数ではありません。"},
        {"exponent", "StartYear:1e3", "1行目：StartYear の値「1e3」は整数ではありません。"},
        {"space inside", "StartYear:15 60", "1行目：StartYear の値「15 60」は整数ではありません。"},
        {"ideographic space", "StartYear:　1560",
         "1行目：StartYear の値「　1560」は整数ではありません。"},
        {"long text cut after 32 characters", "StartYear:" + Repeat("あ", 33),
         "1行目：StartYear の値「" + Repeat("あ", 32) + "…」は整数ではありません。"},
        {"above the range", "StartYear:2147483648",
         "1行目：StartYear の値「2147483648」が32ビット整数の範囲（-2147483648～2147483647）"
         "を超えています。"},
        {"half rounding out of the range", "StartYear:2147483647.5",
         "1行目：StartYear の値「2147483647.5」が32ビット整数の範囲（-2147483648～2147483647）"
         "を超えています。"},
        {"below the range", "StartYear:-2147483649",
         "1行目：StartYear の値「-2147483649」が32ビット整数の範囲（-2147483648～2147483647）"
         "を超えています。"},
    };
    for (const Failure& c : kFailures) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { Read(c.text); }), c.message);
    }
}

// ---- Daimyo and alliance tables ----

TEST(ScenarioReaderDaimyou, DaimyoRowKeepsNameAsCutAndTrimsId) {
    // Fields beyond the second are dropped without a failure. Rows with the same id are both kept
    // in file order, so the table does not guarantee unique ids.
    const ScenarioTables tables = Read(Lines({"Daimyou {", " D1 , 北条家 ,x,y", "D1,北条家", "}"}));
    ExpectRows(tables.daimyouTable, {{"D1", " 北条家 "}, {"D1", "北条家"}});
}

TEST(ScenarioReaderDaimyou, RelationRuleTakesDoumeiLinesOfExactlyThreeFields) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> fusenMembers;
        std::vector<SubordinationTie> ties;
    };
    // Field 1 is trimmed and then compared with case, so "  SHINJUU  " matches and "Shinjuu" does
    // not. "A,FUSEN,B," has four fields because the trailing comma adds an empty one. A line of
    // another size is passed over here, while too few fields fail the run in the daimyo, castle
    // and route sections. Repeats and a tie of X to itself are stored as they come.
    const std::vector<Case> kCases = {
        {"FUSEN adds both ids, trimmed",
         Lines({"Doumei {", " A , FUSEN , B ", "}"}),
         {"A", "B"},
         {}},
        {"a repeated FUSEN line adds them again",
         Lines({"Doumei {", "A,FUSEN,B", "A,FUSEN,B", "}"}),
         {"A", "B", "A", "B"},
         {}},
        {"JUUZOKU and SHINJUU both add a tie",
         Lines({"Doumei {", " M ,JUUZOKU, S ", "M,  SHINJUU  ,S", "X,JUUZOKU,X", "}"}),
         {},
         {{"M", "S"}, {"M", "S"}, {"X", "X"}}},
        {"lines of other sizes and other keywords add nothing",
         Lines({"Doumei {", "A,FUSEN", "A,FUSEN,B,C", "A,FUSEN,B,", "A,fusen,B", "A,Fusen,B",
                "M,Shinjuu,S", "A,DOUMEI,B", "}"}),
         {},
         {}},
        {"lines after the section add nothing",
         Lines({"Doumei {", "A,FUSEN,B", "}", "C,FUSEN,D", "M,JUUZOKU,S"}),
         {"A", "B"},
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScenarioTables tables = Read(c.text);
        EXPECT_EQ(Texts(tables.fusenMembers), c.fusenMembers);
        ExpectRows(tables.subordinationTies, c.ties);
    }
}

// ---- Castle, route and trade tables ----

TEST(ScenarioReaderShiro, CastleRowTakesEachColumnFromItsField) {
    // Every unread field holds its own number, so a column read from the wrong field shows.
    const std::string line =
        NumberedLine(20, {{0, " S1 "}, {1, " 小田原城 "}, {13, "YES"}, {16, "YES"}, {19, " D1 "}});
    // The second row has five fields more than the first and must give the same row, which shows
    // that a castle line may be longer than 20 fields.
    const ScenarioTables tables = Read(Lines({"Shiro {", line, line + ",20,21,22,23,24", "}"}));
    // Fields 2, 5, 6, 17 and 18 have no column, hence the jump from 4 to 7 and the end at field
    // 19. The two ids lose their outer spaces while the name keeps them.
    const ShiroRow expected{"S1", " 小田原城 ", 3,    4,  7,  8,    9,   10,
                            11,   12,           true, 14, 15, true, "D1"};
    ExpectRows(tables.shiroTable, {expected, expected});
}

TEST(ScenarioReaderShiro, FlagIsTrueOnlyForExactYes) {
    struct Case {
        const char* name;
        const char* field;
        bool flag;
    };
    // The flag field is not trimmed, so one space on either side makes it false. A tab does not
    // matter because tabs are deleted from the line before it is cut. Any other text is false
    // rather than a failure.
    const Case kCases[] = {
        {"exact", "YES", true},
        {"in quotes", "\"YES\"", true},
        {"after a tab", "\tYES", true},
        {"after a space", " YES", false},
        {"before a space", "YES ", false},
        {"lower case", "yes", false},
        {"mixed case", "Yes", false},
        {"empty", "", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Fields 13 and 16 get the same text, so one line checks that both flags follow the same
        // rule.
        const ScenarioTables tables =
            Read(Lines({"Shiro {", NumberedLine(20, {{13, c.field}, {16, c.field}})}));
        ASSERT_EQ(tables.shiroTable.size(), 1u);
        EXPECT_EQ(tables.shiroTable[0].isTradePort, c.flag);
        EXPECT_EQ(tables.shiroTable[0].isSeaBase, c.flag);
    }
}

TEST(ScenarioReaderShiro, NumericFieldIsReadLeniently) {
    struct Case {
        const char* name;
        const char* field;
        std::int32_t value;
    };
    // Halves go to the even neighbour, so 3.5 gives 4 and 2.5 gives 2. Spaces between digits are
    // skipped, and reading stops at the first character that cannot belong to the number. Text
    // without a leading number is 0. Leniency ends at the 32-bit range, beyond which the run
    // fails.
    const Case kCases[] = {
        {"half rounds up to even", "3.5", 4},
        {"half rounds down to even", "2.5", 2},
        {"number followed by letters", "12隻", 12},
        {"spaces inside", " 1 2 ", 12},
        {"empty", "", 0},
        {"letters only", "abc", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScenarioTables tables = Read(Lines({"Shiro {", NumberedLine(20, {{14, c.field}})}));
        ASSERT_EQ(tables.shiroTable.size(), 1u);
        EXPECT_EQ(tables.shiroTable[0].tradeShips, c.value);
    }
}

TEST(ScenarioReaderShiro, RouteAndTradePartnerRows) {
    // "T2," meets the need for two fields because the trailing comma adds an empty one, so an
    // empty name is stored. The three route columns are trimmed, while the partner's name keeps
    // its spaces like a daimyo name.
    const ScenarioTables tables = Read(Lines({
        "ShiroConnect {",
        " S1 , S2 , SEA , x",
        "S2,S3,LAND",
        "}",
        "TradingPartner {",
        " T1 , 明 ,x",
        "T2,",
        "}",
    }));
    ExpectRows(tables.shiroConnectTable, {{"S1", "S2", "SEA"}, {"S2", "S3", "LAND"}});
    ExpectRows(tables.tradingPartnerTable, {{"T1", " 明 "}, {"T2", ""}});
}

TEST(ScenarioReaderShiro, TradePortLinesAddFieldsFromOneOnWithMarksRemoved) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> entries;
    };
    // The mark is removed before the entry is trimmed, so " S2 &+" becomes "S2" with no space left
    // at its end. Removal does not look again at its own result: "&&++" loses the middle "&+" and
    // keeps the outer "&" and "+", which form a new mark that stays. Field 0 is skipped on each
    // line, also on one that follows a mark.
    const std::vector<Case> kCases = {
        {"a marked line does not withhold the next",
         {"P1, S1, S2 &+", "P1, S3"},
         {"S1", "S2", "S3"}},
        {"field 0 of the next line is skipped too", {"P1, S1 &+", "S3, S4"}, {"S1", "S4"}},
        {"a trailing separator adds an empty entry", {"P1, S1,"}, {"S1", ""}},
        {"a line of one field adds nothing", {"P1", "P2,S2"}, {"S2"}},
        {"marks go in one pass, then the entry is trimmed",
         {"P1,&+, &&++ ,S&+1 ,　S2　"},
         {"", "&+", "S1", "　S2　"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string text = Lines({"TradingPort {"});
        for (const std::string& line : c.lines) text += line + "\r\n";
        EXPECT_EQ(Texts(Read(text + "}\r\n").tradingPortList), c.entries);
    }
}

TEST(ScenarioReaderShiro, NoLineIsWithheldWhileTradePortSectionIsOpen) {
    // "D1,S1 &+" is a row of both open sections, and the open trade port section keeps its mark
    // from withholding D2. The brace closes both sections, and after "D3,a &+" the usual rule is
    // back, so D4 is lost. The opener "Daimyou {" has only field 0 and adds no port entry.
    const ScenarioTables tables = Read(Lines({
        "TradingPort {",
        "Daimyou {",
        "D1,S1 &+",
        "D2,S2",  // a record of both open sections
        "}",
        "Daimyou {",
        "D3,a &+",
        "D4,b",  // withheld now
        "}",
    }));
    EXPECT_EQ(DaimyouIds(tables), (std::vector<std::string>{"D1", "D2", "D3"}));
    EXPECT_EQ(Texts(tables.tradingPortList), (std::vector<std::string>{"S1", "S2"}));
}

// ---- General table ----

TEST(ScenarioReaderBushou, GeneralRowTakesEachColumnFromItsField) {
    // Fields 2 to 9 have no column, so the numbers in the expected row jump from the name to 10.
    // Field 14 is kept as trimmed text while its neighbours are converted to numbers.
    const std::string line = NumberedLine(16, {{0, " B1 "}, {1, " 北条氏康"}, {14, " UNKNOWN "}});
    const ScenarioTables tables = Read(Lines({"Bushou {", line, line + ",16,17,18,19", "}"}));
    const BushouRow expected{"B1", " 北条氏康", 10, 11, 12, 13, "UNKNOWN", 15};
    ExpectRows(tables.bushouTable, {expected, expected});
}

TEST(ScenarioReaderBushou, NumericFieldsAreReadLeniently) {
    // The first line reads 300, 0, 0 and 1 from fields 10 to 13, keeps "unknown" as it stands and
    // rounds 2.5 to 2. In the second line "&H10" is hexadecimal and gives 16, -1.5 goes to the
    // even -2, and the exponent form 1e3 gives 1000.
    const ScenarioTables tables = Read(Lines({
        "Bushou {",
        NumberedLine(
            16, {{10, "300人"}, {11, "abc"}, {12, ""}, {13, "1.4"}, {14, "unknown"}, {15, "2.5"}}),
        NumberedLine(16, {{10, "3.5"}, {11, "&H10"}, {12, "-1.5"}, {13, "1e3"}}),
    }));
    ExpectRows(tables.bushouTable,
               {{"0", "1", 300, 0, 0, 1, "unknown", 2}, {"0", "1", 4, 16, -2, 1000, "14", 15}});
}

// ---- Event table ----

TEST(ScenarioReaderEvents, EventBlockGivesAlignedRowsOfEachSection) {
    // The event name comes from the line before the Title line, with the brace and outer spaces
    // removed. The title is field 1 of the Title line, which the colon cuts.
    const ScenarioTables tables = Read(Lines({
        "Event01 {",
        "\tTitle: \"Spring muster\"",
        "\tCondition {",
        "\t\tCONDITION_EQUAL, 1, 2, 3, 4, Count, 10",
        "\t}",
        "\tMessage {",
        "\t\tMuster called",
        "\t}",
        "\tHappening {",
        "\t\tHAPPENING_ADD, 1, 2, 3, 4, 5, 6, Count, 1",
        "\t}",
        "}",
    }));
    // All three kinds share one row shape. A condition puts its field 4 where a happening has
    // field 5 and leaves the places of a happening's fields 4 and 6 empty, so variable and value
    // fall into the same columns for both. A message fills only the last column and gets the fixed
    // kind "MESSAGE".
    ExpectRows(tables.eventTable, {
                                      {"Event01", "Spring muster", "CONDITION_EQUAL", "1", "2", "3",
                                       "", "4", "", "Count", "10", ""},
                                      {"Event01", "Spring muster", "MESSAGE", "", "", "", "", "",
                                       "", "", "", "Muster called"},
                                      {"Event01", "Spring muster", "HAPPENING_ADD", "1", "2", "3",
                                       "4", "5", "6", "Count", "1", ""},
                                  });
}

TEST(ScenarioReaderEvents, RowFieldsAreTrimmedAndExtraFieldsIgnored) {
    // A message keeps only field 0, so ", world" is lost and "Time: 12:30" is cut at its first
    // colon to "Time". Trimming removes U+0020 but leaves the ideographic spaces around the
    // greeting.
    const ScenarioTables tables = Read(Lines({
        "Condition {",
        " K , a , b , c , d , v , e , x , y",
        "}",
        "Happening {",
        " H , 1 , 2 , 3 , 4 , 5 , 6 , v , e , x",
        "}",
        "Message {",
        " 　こんにちは　 , world",
        "Time: 12:30",
        "}",
    }));
    ExpectRows(tables.eventTable,
               {
                   {"", "", "K", "a", "b", "c", "", "d", "", "v", "e", ""},
                   {"", "", "H", "1", "2", "3", "4", "5", "6", "v", "e", ""},
                   {"", "", "MESSAGE", "", "", "", "", "", "", "", "", "　こんにちは　"},
                   {"", "", "MESSAGE", "", "", "", "", "", "", "", "", "Time"},
               });
}

TEST(ScenarioReaderEvents, TitleLineNeedsFieldZeroExactlyTitle) {
    struct Case {
        const char* name;
        const char* line;
        const char* eventName;
        const char* eventTitle;
    };
    // Ev0 and Old are set first, so a line that is not taken as a Title line shows by leaving both
    // in place. Like the closing brace, the key is compared before trimming: a tab in front is
    // harmless and a space is not.
    const Case kCases[] = {
        {"colon, tab and quotes", "\tTitle: \"春の陣触れ\" ", "Event01", "春の陣触れ"},
        {"only field 1 is the title", "Title:a:b", "Event01", "a"},
        {"an empty title", "Title:", "Event01", ""},
        {"a space before the key", " Title:New", "Ev0", "Old"},
        {"a space before the colon", "Title :New", "Ev0", "Old"},
        {"lower case", "title:New", "Ev0", "Old"},
        {"a longer key", "Titles:New", "Ev0", "Old"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScenarioTables tables =
            Read(Lines({"Ev0 {", "Title:Old", "Event01 {", c.line, "Message {", "m", "}"}));
        ASSERT_EQ(tables.eventTable.size(), 1u);
        EXPECT_EQ(tables.eventTable[0].eventName, c.eventName);
        EXPECT_EQ(tables.eventTable[0].eventTitle, c.eventTitle);
    }
}

TEST(ScenarioReaderEvents, EventNameIsLastFieldOfPreviousReadLineWithoutBraces) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        const char* eventName;
    };
    // Only opening braces are removed, so a closing line gives the name "}". "a, {Ev{01 { " has
    // the last field " {Ev{01 { ", which loses three braces and then its spaces to give Ev01.
    // Blank and comment lines do not count as read, but a withheld line does.
    const std::vector<Case> kCases = {
        {"the line just before", {"Event01 {"}, "Event01"},
        {"blank and comment lines between", {"Event01 {", "// note", "", "\t"}, "Event01"},
        {"any line read between", {"Event01 {", "foo, bar "}, "bar"},
        {"every brace goes, then the name is trimmed", {"a, {Ev{01 { "}, "Ev01"},
        {"a trailing separator leaves an empty last field", {"Event01 {:"}, ""},
        {"a withheld line sets it", {"x &+", "Event02 {"}, "Event02"},
        {"a closing line sets it", {"Event01 {", "}"}, "}"},
        {"an earlier Title line sets it to its title", {"Event01 {", "Title:A"}, "A"},
        {"nothing before", {}, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const std::string& line : c.before) text += line + "\r\n";
        // The Title line follows directly after the case's lines, so it takes the name from the
        // last of them that was read. The one message row then carries name and title out to be
        // checked.
        const ScenarioTables tables = Read(text + Lines({"Title:T", "Message {", "m", "}"}));
        ASSERT_EQ(tables.eventTable.size(), 1u);
        EXPECT_EQ(tables.eventTable[0].eventName, c.eventName);
        EXPECT_EQ(tables.eventTable[0].eventTitle, "T");
    }
}

TEST(ScenarioReaderEvents, NameAndTitleLastUntilTheNextTitleLine) {
    // The header "Event02 {" changes nothing by itself, because a name is taken over only when a
    // Title line is read. The row "two" therefore still belongs to Event01, and the row "before"
    // has neither name nor title.
    const ScenarioTables tables = Read(Lines({
        "Message {",
        "before",
        "}",
        "Event01 {",
        "Title:First",
        "Message {",
        "one",
        "}",
        "}",
        "Event02 {",
        "Message {",
        "two",
        "}",
        "}",
    }));
    ExpectRows(tables.eventTable,
               {
                   {"", "", "MESSAGE", "", "", "", "", "", "", "", "", "before"},
                   {"Event01", "First", "MESSAGE", "", "", "", "", "", "", "", "", "one"},
                   {"Event01", "First", "MESSAGE", "", "", "", "", "", "", "", "", "two"},
               });
}

TEST(ScenarioReaderEvents, TitleLineInsideEventSectionIsAlsoARow) {
    // The title rule runs before the message rule, so the row made from the Title line already
    // carries the new name and title. Its text is field 0, the word "Title", and not the title
    // itself.
    const ScenarioTables tables = Read(Lines({"Message {", "Event01 {", "Title:T", "}"}));
    ExpectRows(tables.eventTable,
               {
                   {"", "", "MESSAGE", "", "", "", "", "", "", "", "", "Event01 {"},
                   {"Event01", "T", "MESSAGE", "", "", "", "", "", "", "", "", "Title"},
               });
}

TEST(ScenarioReaderEvents, EachOpenEventSectionTakesTheLineInTurn) {
    // Each opener has enough fields to pass as a condition, so it is a row of the sections already
    // open and then opens its own. The line K meets all three sections and gives three rows. The
    // brace closes them together, so "after" gives none.
    const ScenarioTables tables = Read(Lines({
        "Condition {",
        "Message {,1,2,3,4,5,6",
        "Happening {,1,2,3,4,5,6,7,8",
        "K,1,2,3,4,5,6,7,8",
        "}",
        "after",
    }));
    // The rows run line by line and, within a line, in the order condition, message, happening.
    // That gives one row for the first opener after "Condition {", two for the next and three for
    // K.
    ExpectRows(tables.eventTable,
               {
                   {"", "", "Message {", "1", "2", "3", "", "4", "", "5", "6", ""},
                   {"", "", "Happening {", "1", "2", "3", "", "4", "", "5", "6", ""},
                   {"", "", "MESSAGE", "", "", "", "", "", "", "", "", "Happening {"},
                   {"", "", "K", "1", "2", "3", "", "4", "", "5", "6", ""},
                   {"", "", "MESSAGE", "", "", "", "", "", "", "", "", "K"},
                   {"", "", "K", "1", "2", "3", "4", "5", "6", "7", "8", ""},
               });
}

TEST(ScenarioReaderEvents, WithheldLinesAreNeitherRowsNorTitles) {
    // The message text keeps its mark, unlike a trade port entry, from which the mark is removed.
    // "world" is withheld and "again" is read. "Ev1 { &+" withholds "Title:New", so the row "m"
    // stays under Ev0 and Old, although its own section still opens.
    const ScenarioTables tables = Read(Lines({
        "Ev0 {",
        "Title:Old",
        "Message {",
        "Hello &+",
        "world",
        "again",
        "}",
        "Ev1 { &+",
        "Title:New",
        "Message {",
        "m",
        "}",
    }));
    ExpectRows(tables.eventTable,
               {
                   {"Ev0", "Old", "MESSAGE", "", "", "", "", "", "", "", "", "Hello &+"},
                   {"Ev0", "Old", "MESSAGE", "", "", "", "", "", "", "", "", "again"},
                   {"Ev0", "Old", "MESSAGE", "", "", "", "", "", "", "", "", "m"},
               });
}

// ---- Failures ----

TEST(ScenarioReaderFailures, RecordWithTooFewFieldsFails) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const std::vector<Case> kCases = {
        {"daimyo, counted in physical lines", Lines({"// header", "", "Daimyou {", "D1"}),
         "4行目：大名（Daimyou）の行にはフィールドが2個必要ですが、1個しかありません。"},
        {"castle", Lines({"Shiro {", NumberedLine(19)}),
         "2行目：城（Shiro）の行にはフィールドが20個必要ですが、19個しかありません。"},
        {"an opener read inside the castle section", Lines({"Shiro {", "ShiroConnect {"}),
         "2行目：城（Shiro）の行にはフィールドが20個必要ですが、1個しかありません。"},
        {"route", Lines({"ShiroConnect {", "S1,S2"}),
         "2行目：経路（ShiroConnect）の行にはフィールドが3個必要ですが、2個しかありません。"},
        {"trade partner", Lines({"TradingPartner {", "T1"}),
         "2行目：交易相手（TradingPartner）の行にはフィールドが2個必要ですが、1個しかありません。"},
        {"general", Lines({"Bushou {", NumberedLine(15)}),
         "2行目：武将（Bushou）の行にはフィールドが16個必要ですが、15個しかありません。"},
        {"condition", Lines({"Condition {", NumberedLine(6)}),
         "2行目：条件（Condition）の行にはフィールドが7個必要ですが、6個しかありません。"},
        {"an event header read inside the condition section", Lines({"Condition {", "Message {"}),
         "2行目：条件（Condition）の行にはフィールドが7個必要ですが、1個しかありません。"},
        {"happening", Lines({"Happening {", NumberedLine(8)}),
         "2行目：ハプニング（Happening）の行にはフィールドが9個必要ですが、8個しかありません。"},
        {"title", Lines({"Event01 {", "Title"}),
         "2行目：タイトル（Title）の行にはフィールドが2個必要ですが、1個しかありません。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { Read(c.text); }), c.message);
    }
}

TEST(ScenarioReaderFailures, NumericFieldOutOfRangeFails) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The message quotes the field as it was cut, with its leading space. Rounding comes before
    // the range check, so 2147483647.5 becomes 2147483648 and fails. The 41-digit number is shown
    // as its first 32 characters and an ellipsis.
    const std::vector<Case> kCases = {
        {"castle field quoted as cut", Lines({"Shiro {", NumberedLine(20, {{3, " 2147483648"}})}),
         "2行目：城（Shiro）の行のフィールド3の数値「 2147483648」が32ビット整数の範囲"
         "（-2147483648～2147483647）を超えています。"},
        {"a half that rounds out of the range",
         Lines({"Shiro {", NumberedLine(20, {{14, "2147483647.5"}})}),
         "2行目：城（Shiro）の行のフィールド14の数値「2147483647.5」が32ビット整数の範囲"
         "（-2147483648～2147483647）を超えています。"},
        {"a long field cut after 32 characters",
         Lines({"Shiro {", NumberedLine(20, {{15, "1" + std::string(40, '0')}})}),
         "2行目：城（Shiro）の行のフィールド15の数値「1" + std::string(31, '0') +
             "…」が32ビット整数の範囲（-2147483648～2147483647）を超えています。"},
        {"general field in exponent form", Lines({"Bushou {", NumberedLine(16, {{12, "-1e10"}})}),
         "2行目：武将（Bushou）の行のフィールド12の数値「-1e10」が32ビット整数の範囲"
         "（-2147483648～2147483647）を超えています。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { Read(c.text); }), c.message);
    }
}

TEST(ScenarioReaderFailures, BytesThatAreNotCp932FailWithLineAndBytePosition) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // This hint follows the position message when the failing line can be read as UTF-8. The later
    // cases have bytes such as a lone 0x80 that UTF-8 cannot read either, so their messages end
    // without it.
    const std::string savedAsUtf8 =
        "UTF-8 で保存されたファイルのようです。エディタで文字コードを Shift_JIS（メモ帳では"
        "「ANSI」）にして保存し直してください。";
    // Positions count bytes within the line, from 1. In the second case D, 1 and the comma are
    // bytes 1 to 3, CP932 takes 0xE5 0x9F as a pair, and 0x8E at byte 6 cannot pair with the
    // comma. Comment lines are decoded before they are skipped, so they can fail too. The BOM
    // literal is split before "Daimyou" because D is a hexadecimal digit and would join the
    // escape.
    const std::vector<Case> kCases = {
        // A file saved as UTF-8 fails where CP932 cannot read it, and the line that UTF-8 reads
        // tells what to do.
        {"the UTF-8 BOM",
         "\xEF\xBB\xBF"
         "Daimyou {\r\nD1,a\r\n",
         "1行目：Shift_JIS（CP932）として読めないバイト列があります（1バイト目：0xEF 0xBB）。" +
             savedAsUtf8},
        {"UTF-8 that CP932 reads in part", "Daimyou {\r\nD1,城,x\r\n",
         "2行目：Shift_JIS（CP932）として読めないバイト列があります（6バイト目：0x8E 0x2C）。" +
             savedAsUtf8},
        {"a lone byte after a double-byte character",
         "Daimyou {\r\n" + Cp932("D1,あ") + "\x80" + "x\r\n",
         "2行目：Shift_JIS（CP932）として読めないバイト列があります（6バイト目：0x80）。"},
        {"a lead byte with a byte that cannot follow it", "Daimyou {\nD1,\x81\x7F\n",
         "2行目：Shift_JIS（CP932）として読めないバイト列があります（4バイト目：0x81 0x7F）。"},
        {"a lead byte at the line end", "Daimyou {\rD1,\x82\r\nD2,b\r\n",
         "2行目：Shift_JIS（CP932）として読めないバイト列があります（4バイト目：0x82）。"},
        {"inside a comment line", "// ok\r\n  // \xA0\r\n",
         "2行目：Shift_JIS（CP932）として読めないバイト列があります（6バイト目：0xA0）。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Calls the reader directly, since the bytes must arrive exactly as written.
        EXPECT_EQ(FailureOf([&] { ReadScenarioBytes(c.bytes); }), c.message);
    }
}

TEST(ScenarioReaderFailures, CountReachingTheLimitPassesAndOneMoreFails) {
    using Count = std::size_t (*)(const ScenarioTables&);
    // text brings the count to reached and must be accepted; adding the single line oneMore must
    // fail on that line. The accessor is a plain function pointer, to which the capture-free
    // lambdas below convert.
    struct Case {
        const char* name;
        std::int32_t limit;
        std::string text;
        Count count;
        std::size_t reached;  // what text fills the count to
        std::string oneMore;
        const char* message;
    };
    const std::string castle = NumberedLine(20);
    // A FUSEN line needs room for both of its ids. With a limit of 3 and two members stored, the
    // next line would make four and fails, so an odd limit can never be filled and reached is 2. A
    // trade port line counts each entry by itself: 2 from the first line and 1 from the second
    // reach 3.
    const std::vector<Case> kCases = {
        {"BGM lines", 3, Lines({"BGM", "BGM", "BGM"}),
         [](const ScenarioTables& t) { return static_cast<std::size_t>(t.bgmCount); }, 3,
         Lines({"BGM"}), "4行目：BGM の行の数が上限の3を超えます。"},
        {"castle rows", 3, Lines({"Shiro {", castle, castle, castle}),
         [](const ScenarioTables& t) { return t.shiroTable.size(); }, 3, Lines({castle}),
         "5行目：城（Shiro）の行の数が上限の3を超えます。"},
        {"FUSEN members, two a line", 4, Lines({"Doumei {", "A,FUSEN,B", "C,FUSEN,D"}),
         [](const ScenarioTables& t) { return t.fusenMembers.size(); }, 4, Lines({"E,FUSEN,F"}),
         "4行目：不戦同盟（FUSEN）の大名の数が上限の4を超えます。"},
        // The line's first id would still fit; its second would not.
        {"FUSEN members, an odd limit", 3, Lines({"Doumei {", "A,FUSEN,B"}),
         [](const ScenarioTables& t) { return t.fusenMembers.size(); }, 2, Lines({"C,FUSEN,D"}),
         "3行目：不戦同盟（FUSEN）の大名の数が上限の3を超えます。"},
        {"trade port entries", 3, Lines({"TradingPort {", "P,S1,S2", "P,S3"}),
         [](const ScenarioTables& t) { return t.tradingPortList.size(); }, 3, Lines({"P,S4"}),
         "4行目：貿易港（TradingPort）の項目の数が上限の3を超えます。"},
        {"event rows", 3, Lines({"Message {", "a", "b", "c"}),
         [](const ScenarioTables& t) { return t.eventTable.size(); }, 3, Lines({"d"}),
         "5行目：イベントの行の数が上限の3を超えます。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ReadLimits limits{c.limit};
        EXPECT_EQ(c.count(Read(c.text, limits)), c.reached);
        EXPECT_EQ(FailureOf([&] { Read(c.text + c.oneMore, limits); }), c.message);
    }
}

// ---- Input that must read or fail cleanly ----

// Reads bytes that may be anything; only a clean result or a CheckError is acceptable.
void ExpectReadsOrFailsCleanly(const std::string& bytes, int sample) {
    // Handlers are tried in order, so the one for CheckError must stand before the general one to
    // let expected failures pass quietly. Any other standard exception is recorded with its sample
    // number, and the loop goes on to the next sample.
    try {
        static_cast<void>(ReadScenarioBytes(bytes));
    } catch (const CheckError&) {
    } catch (const std::exception& error) {
        ADD_FAILURE() << "sample " << sample << " threw " << error.what();
    }
}

TEST(ScenarioReaderBadInput, RandomBytesReadOrFailCleanly) {
    // The fixed seed makes a failing sample repeatable. The engine's sequence is set by the C++
    // standard but the distributions' results are not, so another standard library may produce
    // other bytes from the same seed.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 3000);
    for (int sample = 0; sample < 300; ++sample) {
        std::string bytes(static_cast<std::size_t>(length(random)), '\0');
        // Bytes are drawn as int and then narrowed, because the standard does not define this
        // distribution for character types.
        for (char& b : bytes) b = static_cast<char>(byte(random));
        ExpectReadsOrFailsCleanly(bytes, sample);
    }
}

TEST(ScenarioReaderBadInput, RandomScenarioPiecesReadOrFailCleanly) {
    // Well-encoded pieces, so that the reader gets past decoding into the rules.
    const std::vector<std::string> pieces = {"Daimyou {",
                                             "Doumei {",
                                             "Shiro {",
                                             "ShiroConnect {",
                                             "Bushou {",
                                             "TradingPartner {",
                                             "TradingPort {",
                                             "Condition {",
                                             "Message {",
                                             "Happening {",
                                             "}",
                                             "{",
                                             ",",
                                             ":",
                                             "\"",
                                             "\t",
                                             " ",
                                             "&+",
                                             "//",
                                             "Title",
                                             "StartYear",
                                             "BGM",
                                             "FUSEN",
                                             "JUUZOKU",
                                             "YES",
                                             "1",
                                             "2.5",
                                             "99999999999",
                                             "&H7FFFFFFF",
                                             "&O",
                                             "-",
                                             "x",
                                             Cp932("城"),
                                             Cp932("　"),
                                             "\r",
                                             "\n",
                                             "\r\n",
                                             "\r\n",
                                             "\r\n"};
    std::mt19937 random(7u);
    // Both ends of the distribution are included, hence size() - 1. The CR LF piece is listed
    // three times so that line ends are drawn more often and more lines start afresh.
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 400);
    for (int sample = 0; sample < 500; ++sample) {
        std::string bytes;
        // The number of pieces is drawn once, in the loop's start. 0 is possible and gives an
        // empty file.
        for (int n = length(random); n > 0; --n) bytes += pieces[piece(random)];
        ExpectReadsOrFailsCleanly(bytes, sample);
    }
}

TEST(ScenarioReaderBadInput, BraceOnlyFilesReadToEmptyTables) {
    struct Case {
        const char* name;
        std::string text;
    };
    // A bare "{" lacks a section keyword and opens nothing, and a "}" with no section open is no
    // failure. 100,000 of either must leave the tables as an empty file does.
    const std::vector<Case> kCases = {
        {"opening braces", Repeat("{\r\n", 100000)},
        {"closing braces", Repeat("}\r\n", 100000)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectEmpty(Read(c.text));
    }
}

TEST(ScenarioReaderBadInput, LongLinesAreReadWhole) {
    // A name of 1.5 million double-byte characters: reading in chunks cuts some of them apart.
    const std::size_t characters = 1500000;
    // The name runs to the end of the file without a line end. D0 in front of it checks that the
    // huge row does not disturb a row already stored.
    const ScenarioTables names =
        ReadScenarioBytes("Daimyou {\r\nD0,a\r\nD1," + Repeat(Cp932("城"), characters));
    ASSERT_EQ(names.daimyouTable.size(), 2u);
    EXPECT_EQ(names.daimyouTable[0].daimyouName, "a");
    // EXPECT_TRUE with == is used instead of EXPECT_EQ so that a failure does not print megabytes
    // of text. The other long comparisons do the same.
    EXPECT_TRUE(names.daimyouTable[1].daimyouName == Repeat("城", characters));

    // 1 << 20 is 1,048,576. The P in front is field 0 and is skipped, so the number of entries
    // equals the number of ",S" pieces.
    const std::size_t fields = 1 << 20;
    const ScenarioTables ports = Read("TradingPort {\r\nP" + Repeat(",S", fields) + "\r\n}\r\n");
    EXPECT_EQ(ports.tradingPortList.size(), fields);
    EXPECT_TRUE(Texts(ports.tradingPortList) == std::vector<std::string>(fields, "S"));

    // The CR LF after the first line straddles the end of the first chunk read.
    const std::string first = "//" + std::string(LineReader::kDefaultChunkSize - 3, '-');
    EXPECT_EQ(FailureOf([&] { Read(first + "\r\nDaimyou {\r\nx\r\n"); }),
              "3行目：大名（Daimyou）の行にはフィールドが2個必要ですが、1個しかありません。");
}

}  // namespace

// A line longer than the reader's buffer comes in pieces: the daimyo name of D1 fills the line
// so that the piece ends after beforeEdge bytes of tail, which follows the name's padding.
std::string DaimyouNameAcrossTheEdge(std::string_view tail, std::size_t beforeEdge,
                                     std::string_view lineEnd = "\r\n}\r\n") {
    const std::string head = "Daimyou {\r\nD1,";
    // The head takes 14 bytes, so the padding is the chunk size less 14 and less beforeEdge. The
    // sizes are unsigned, so beforeEdge must stay small enough for the difference not to wrap. An
    // empty lineEnd makes the file stop right after tail.
    const std::size_t padding = LineReader::kDefaultChunkSize - head.size() - beforeEdge;
    return head + std::string(padding, 'n') + std::string(tail) + std::string(lineEnd);
}

TEST(ScenarioReaderLongLines, CharactersCutByTheReadBufferDecodeWhole) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string nameEnd;  // the end of the decoded name
    };
    // The kanji takes two bytes in CP932, so 1, 2 and 0 put the edge inside, after and before it.
    // Half-width katakana take one byte each, so 1 parts the two letters. The last case puts the
    // edge just after a TAB and a quote, both of which must vanish. Each nameEnd starts with the
    // last padding "n" to show that nothing slipped in between.
    const std::vector<Case> kCases = {
        {"cut after a lead byte", DaimyouNameAcrossTheEdge(Cp932("城x"), 1), "n城x"},
        {"cut after a whole character", DaimyouNameAcrossTheEdge(Cp932("城x"), 2), "n城x"},
        {"cut before a character", DaimyouNameAcrossTheEdge(Cp932("城x"), 0), "n城x"},
        {"half-width katakana at the edge", DaimyouNameAcrossTheEdge(Cp932("ｶﾅ\"a"), 1), "nｶﾅa"},
        {"TAB and quote at the edge", DaimyouNameAcrossTheEdge("\t\"x\"", 2), "nx"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScenarioTables tables = ReadScenarioBytes(c.bytes);
        ASSERT_EQ(tables.daimyouTable.size(), 1u);
        const std::string_view name = tables.daimyouTable[0].daimyouName;
        EXPECT_EQ(name.substr(name.size() - c.nameEnd.size()), c.nameEnd);
        // The first character that is not "n" must be the second one of nameEnd. Together with the
        // check above, this proves that the long padding holds no stray characters left by joining
        // the pieces.
        EXPECT_EQ(name.find_first_not_of('n'), name.size() - c.nameEnd.size() + 1);
    }
}

TEST(ScenarioReaderLongLines, BadBytesAtTheReadBufferEdgeFailAtTheirPlaceInTheLine) {
    // The padding puts the byte before the edge at this place in line 2 (counted from 1).
    const std::size_t edge = LineReader::kDefaultChunkSize - std::string("Daimyou {\r\n").size();
    const auto message = [](std::size_t place, const char* bytes) {
        return "2行目：Shift_JIS（CP932）として読めないバイト列があります（" +
               std::to_string(place) + "バイト目：" + bytes + "）。";
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // With beforeEdge at 1 the first byte of tail is the last in the buffer, at place edge. In the
    // third case that byte is "x", so the bad one is at edge + 1. A lead byte whose partner would
    // be a line end or the end of the file is reported alone, while one with an unsuitable partner
    // is reported as a pair even across two buffers.
    const std::vector<Case> kCases = {
        {"a lead byte with a byte that cannot follow it", DaimyouNameAcrossTheEdge("\x81\x7Fx", 1),
         message(edge, "0x81 0x7F")},
        {"a lone byte before the edge", DaimyouNameAcrossTheEdge("\x80x", 1),
         message(edge, "0x80")},
        {"a lone byte after the edge", DaimyouNameAcrossTheEdge("x\x80", 1),
         message(edge + 1, "0x80")},
        {"a lead byte that ends the file", DaimyouNameAcrossTheEdge("\x82", 1, ""),
         message(edge, "0x82")},
        {"a lead byte before the line end", DaimyouNameAcrossTheEdge("\x82", 1),
         message(edge, "0x82")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { ReadScenarioBytes(c.bytes, {}); }), c.message);
    }
}

TEST(ScenarioReaderLongLines, MessageOfManyBuffersIsReadWhole) {
    // Two and a half buffers of double-byte text after one ASCII byte: every edge cuts a
    // character, and the message is kept by the event table outside its records.
    std::string text = "x";
    while (text.size() < 5 * LineReader::kDefaultChunkSize / 2) text += "あい：\"う\t";
    const ScenarioTables tables =
        ReadScenarioBytes(Lines({"Title,T", "Message {"}) + Cp932(text) + "\r\n}\r\n");
    ASSERT_EQ(tables.eventTable.size(), 1u);
    std::string expected = text;
    // Erasing single bytes from UTF-8 text is sound here because the quote and TAB are ASCII, and
    // no byte of a longer UTF-8 character has an ASCII value.
    std::erase(expected, '"');
    std::erase(expected, '\t');
    const std::string_view message = tables.eventTable[0].messageText;
    // The sizes are compared first because they print as two short numbers, while the comparison
    // of the whole text below reports only true or false.
    EXPECT_EQ(message.size(), expected.size());
    EXPECT_TRUE(message == expected);
}
