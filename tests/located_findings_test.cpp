// Located findings: the section titles against the README, the JSON and editor formats of
// findings and failures, and the baseline.
#include "output/located_findings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "checks/check_order.h"
#include "checks/missing_tables.h"
#include "output/located_baseline.h"
#include "scenario/check_error.h"
#include "scenario/scenario_reader.h"
#include "scenario/text.h"
#include "tests/test_support.h"

namespace {

using Json = nlohmann::ordered_json;

// Findings over a text of their own, each added text on a line of it, for findings made by hand.
class OwnedFindings {
public:
    // findings refers to the string that text points to, so text has to be declared, and thereby
    // built, before findings. The string lives on the heap: moving this object moves the pointer,
    // while the string keeps its address and the reference stays good.
    OwnedFindings() : text(std::make_unique<std::string>()), findings(*text) {}
    // Appends the entry to the text as a line of its own and records where it lies. The line
    // number is whatever the caller says and has nothing to do with the entry's place in the text.
    void Add(int section, std::uint64_t line, std::string_view entry) {
        *text += "\r\n";
        // Taken after the line end is appended, so it is where the entry itself starts: 2 for the
        // first entry. An offset stays right when the string grows and its bytes move, as a
        // pointer into it would not.
        const std::size_t offset = text->size();
        *text += entry;
        findings.Add(section, line, offset, entry.size());
    }
    // Lets a test pass this object wherever LocatedFindings is taken. The result refers to the
    // member, so it is good for as long as this object lives.
    operator const LocatedFindings&() const { return findings; }

private:
    std::unique_ptr<std::string> text;  // where it stays as the findings move
    LocatedFindings findings;
};

// A finding as the tests compare it: its section, its line and its text.
struct Shown {
    int section;
    std::uint64_t line;
    std::string text;
    bool operator==(const Shown&) const = default;
};

// Copies the texts out, so the result can outlive the findings and the text they point into. The
// order of All() is kept, so comparing two results compares the order as well.
std::vector<Shown> ShownOf(const LocatedFindings& findings) {
    std::vector<Shown> shown;
    for (const LocatedFinding& finding : findings.All()) {
        shown.push_back({finding.section, finding.line, std::string(findings.Text(finding))});
    }
    return shown;
}

// Findings in three sections, added out of order, with texts that JSON must escape.
OwnedFindings SmallModel() {
    // Section 20 comes first and the two findings of section 1 have another section's between
    // them, so a list that merely kept the order of adding would fail the tests.
    OwnedFindings findings;
    findings.Add(20, 3, "BGM設定が2回設定されています");
    findings.Add(1, 12, "D01\t甲\"家\"");
    findings.Add(8, 40,
                 "城S01 一之城　の属する経路グループと城S09 九之城　の属する経路グループ"
                 "が接続していません。");
    findings.Add(1, 14, "D02\t乙家\\");
    return findings;
}

// The error that reading the scenario ends with, or none.
std::exception_ptr FailureOfScenario(std::string_view utf8) {
    // The exception is held as a pointer whatever its type, so that a table of cases can store it
    // and a test can throw it again later. The text is turned into CP932 first, the encoding that
    // the scenario is read in.
    try {
        ReadScenarioBytes(Cp932(utf8));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Throws the stored error again, since that is how its std::exception is reached to be described.
// The pointer must not be null, which std::rethrow_exception does not allow; an error of a type
// outside std::exception would pass through to the caller.
RunFailure RunFailureOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return DescribeRunFailure(e);
    }
}

// Ties the titles in kSections to the numbered list in the README: changing a title or number in
// one place without the other fails here.
TEST(LocatedFindingsTest, TitlesAreTheReadmesListOfChecks) {
    std::ifstream readme(std::filesystem::path(TEST_DATA_DIR) / ".." / ".." / "README.md");
    // Without the file the list would be empty and each section would fail with a misleading
    // message, so the test stops here.
    ASSERT_TRUE(readme);
    std::vector<std::string> items;
    for (std::string line; std::getline(readme, line);) items.push_back(line);
    for (const SectionRow& section : kSections) {
        // The list's item, up to any remark in brackets that is no part of the title.
        const std::string item = std::to_string(section.number) + ". " + std::string(section.title);
        SCOPED_TRACE(item);
        // The line must be the item itself or go on with a full-width bracket. Accepting every
        // line that starts with the item would also accept a README title that is longer than the
        // one in kSections.
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const std::string& line) {
            return line == item || line.starts_with(item + "（");
        }));
    }
}

TEST(LocatedFindingsTest, KeepsReportOrderAndRejectsNumbersOfNoSection) {
    const OwnedFindings model = SmallModel();
    const LocatedFindings& findings = model;
    const std::vector<Shown> expected = {
        {1, 12, "D01\t甲\"家\""},
        {1, 14, "D02\t乙家\\"},
        {8, 40,
         "城S01 一之城　の属する経路グループと城S09 九之城　の属する経路グループ"
         "が接続していません。"},
        {20, 3, "BGM設定が2回設定されています"},
    };
    EXPECT_EQ(ShownOf(findings), expected);
    EXPECT_EQ(findings.InSection(1).size(), 2U);
    // A section without findings gives an empty range and is no error.
    EXPECT_TRUE(findings.InSection(2).empty());
    EXPECT_TRUE(findings.HasFindings());
    EXPECT_FALSE(LocatedFindings().HasFindings());

    // A section of no number, and a line beyond the report's text, are faults of the program.
    const std::string text = "\r\nx";
    // The text is three bytes long, CR, LF and "x", so the entry at offset 2 with length 1 is the
    // one that fits behind the line end.
    LocatedFindings more(text);
    struct Case {
        const char* name;
        int section;
        std::size_t offset;
        std::size_t length;
    };
    // Sections run from 1 to 20, so 0 and 21 are the nearest wrong numbers. Offset 2 with length 2
    // ends at 4, one past the text. Offset 4 with length 0 has no bytes at all but still starts
    // outside; there the unsigned difference of size and offset would wrap to a huge number, so
    // the offset needs a check of its own kind.
    const Case kCases[] = {
        {"section 0", 0, 2, 1},
        {"section 21", 21, 2, 1},
        {"past the end", 1, 2, 2},
        {"starting past the end", 1, 4, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(more.Add(c.section, 1, c.offset, c.length), std::logic_error);
    }
    // A rejected entry leaves nothing behind, and the object still takes a good one afterwards.
    EXPECT_FALSE(more.HasFindings());
    more.Add(1, 1, 2, 1);
    EXPECT_EQ(more.Text(more.All()[0]), "x");
}

TEST(LocatedFindingsTest, JsonHoldsTwentySectionsWithTheirFindings) {
    // A path from UTF-8 text: a narrow literal would be read in Windows' ANSI code page.
    const std::string document =
        FindingsJson(std::filesystem::path(u8"シナリオ/a b.snr"), SmallModel());
    // The document has no byte order mark, and a line end follows its closing brace.
    ASSERT_FALSE(document.starts_with("\xEF\xBB\xBF"));
    ASSERT_TRUE(document.ends_with("}\n"));
    // TAB, quote and backslash escaped as JSON escapes them, the Japanese kept as UTF-8.
    EXPECT_NE(document.find(R"("text": "D01\t甲\"家\"")"), std::string::npos) << document;
    EXPECT_NE(document.find(R"("text": "D02\t乙家\\")"), std::string::npos) << document;

    Json expected = {{"scenario", "シナリオ/a b.snr"}, {"status", "findings"}};
    Json sections = Json::array();
    // The sections are listed from 1 to 20 whether or not they have findings; one without findings
    // has an empty array, so a reader need not handle a missing key.
    for (int number = 1; number <= kSectionCount; ++number) {
        Json findings = Json::array();
        if (number == 1) {
            findings = Json::array({{{"line", 12}, {"text", "D01\t甲\"家\""}},
                                    {{"line", 14}, {"text", "D02\t乙家\\"}}});
        } else if (number == 8) {
            findings = Json::array({{{"line", 40},
                                     {"text",
                                      "城S01 一之城　の属する経路グループと城S09 九之城　の"
                                      "属する経路グループが接続していません。"}}});
        } else if (number == 20) {
            findings = Json::array({{{"line", 3}, {"text", "BGM設定が2回設定されています"}}});
        }
        // Numbers start at 1 and indexes at 0, so the heading of section 8 is at index 7.
        sections.push_back({{"number", number},
                            {"heading", kSections[static_cast<std::size_t>(number - 1)].heading},
                            {"findings", findings}});
    }
    expected["sections"] = sections;
    // Ordered objects compare key by key in order, so the keys' order is held too.
    EXPECT_EQ(Json::parse(document), expected);

    const Json clean = Json::parse(FindingsJson("a.snr", LocatedFindings()));
    EXPECT_EQ(clean["status"], "clean");
    ASSERT_EQ(clean["sections"].size(), 20U);
    // Index 18 is section 19: its findings are an empty array, neither null nor left out.
    EXPECT_EQ(clean["sections"][18]["findings"], Json::array());
}

// The document that the JSON library makes of the same findings built whole, with the
// library's indent of two spaces.
std::string LibrarysDocument(const std::filesystem::path& scenario,
                             const LocatedFindings& findings,
                             const std::vector<LocatedIdFinding>* ids = nullptr) {
    // A null ids and an empty one differ: null leaves the "ids" key out, while an empty list
    // writes the key with each check holding no findings. The status is "findings" as soon as
    // either kind has one.
    const bool any = findings.HasFindings() || (ids != nullptr && !ids->empty());
    Json document = {{"scenario", PathText(scenario)}, {"status", any ? "findings" : "clean"}};
    Json sections = Json::array();
    for (const SectionRow& section : kSections) {
        Json entries = Json::array();
        for (const LocatedFinding& finding : findings.InSection(section.number)) {
            entries.push_back({{"line", finding.line}, {"text", findings.Text(finding)}});
        }
        sections.push_back(
            {{"number", section.number}, {"heading", section.heading}, {"findings", entries}});
    }
    document["sections"] = sections;
    if (ids != nullptr) {
        Json checks = Json::array();
        for (const IdCheckRow& check : kIdChecks) {
            Json entries = Json::array();
            for (const LocatedIdFinding& finding : *ids) {
                if (finding.check != check.id) continue;
                Json entry = {{"line", finding.line}, {"text", finding.text}};
                // The line that had the id first exists for duplicates alone, so the key is
                // written for that check and not for the others.
                if (check.id == IdCheckId::kDuplicateId) entry["firstLine"] = finding.firstLine;
                entries.push_back(entry);
            }
            checks.push_back(
                {{"code", check.code}, {"heading", check.heading}, {"findings", entries}});
        }
        document["ids"] = checks;
    }
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// WriteFindingsJson hands its document out in pieces, so its bytes are compared with those of a
// document built whole by the library. Comparing parsed values would miss differences in indent,
// escapes and line ends.
TEST(LocatedFindingsTest, JsonWrittenInPiecesIsTheLibrarysWholeDocumentByteForByte) {
    OwnedFindings many;
    // A megabyte and more of findings, so that the document comes in several pieces; a text
    // with a byte that is no UTF-8, and one that JSON escapes as \u0001.
    for (std::uint64_t i = 0; i < 40000; ++i) {
        // The section goes round from 1 to 7, so entry 7 is back in section 1 and the findings
        // arrive out of report order.
        many.Add(static_cast<int>(1 + i % 7), i + 1, "S" + std::to_string(i) + "\t城の名前\x01\"");
    }
    many.Add(19, 3, "Flag\xFF");
    struct Case {
        const char* name;
        std::filesystem::path scenario;
        // A reference: for an OwnedFindings it refers to the findings inside it, so the objects
        // named in the table must be variables that outlive it, not temporaries.
        const LocatedFindings& findings;
    };
    const OwnedFindings small = SmallModel();
    const LocatedFindings none;
    const Case kCases[] = {
        {"a few findings, most sections empty", std::filesystem::path(u8"シナリオ/a b.snr"), small},
        {"no findings", "a.snr", none},
        {"many findings", "dir/many.snr", many},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string written;
        std::size_t pieces = 0;
        // The pieces are joined in the order they come. None may be empty and none larger than 1
        // MiB, so a caller can pass each on as it arrives.
        WriteFindingsJson(c.scenario, c.findings, [&](std::string_view piece) {
            EXPECT_FALSE(piece.empty());
            EXPECT_LE(piece.size(), std::size_t{1} << 20);
            written += piece;
            ++pieces;
        });
        const std::string expected = LibrarysDocument(c.scenario, c.findings);
        EXPECT_TRUE(written == expected) << "the documents differ";
        EXPECT_EQ(FindingsJson(c.scenario, c.findings), expected);
        // The number of pieces is the fewest that the limit allows: a document below 1 MiB comes
        // in one piece, and one of 2.5 MiB in 2 + 1 = 3. Writing each finding by itself would fail
        // here.
        EXPECT_EQ(pieces, expected.size() / (std::size_t{1} << 20) + 1);
    }
}

TEST(LocatedFindingsTest, TheIdsFindingsFollowTheSectionsAsTheLibraryWritesThem) {
    // A duplicate stands between two undefined ids, so that grouping by check and keeping the
    // list's order give different results. The 14 is the line that had the id S02 first.
    const std::vector<LocatedIdFinding> ids = {
        {IdCheckId::kUndefinedId, 9, "S55\t城ID"},
        {IdCheckId::kDuplicateId, 15, "S02\t二\"之\"城", 14},
        {IdCheckId::kUndefinedId, 12, "D09\t大名ID"},
    };
    const std::vector<LocatedIdFinding> none;
    const OwnedFindings small = SmallModel();
    const LocatedFindings clean;
    struct Case {
        const char* name;
        const LocatedFindings& findings;
        const std::vector<LocatedIdFinding>& ids;
        const char* status;
    };
    // The second case has findings among the ids alone, which must be enough to turn the status
    // from "clean" to "findings".
    const Case kCases[] = {
        {"findings of both", small, ids, "findings"},
        {"the ids' findings alone", clean, ids, "findings"},
        {"none of either", clean, none, "clean"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The address is passed even when the list is empty, so the document of the third case has
        // the "ids" key as well.
        const std::string written = FindingsJson("a.snr", c.findings, &c.ids);
        EXPECT_EQ(written, LibrarysDocument("a.snr", c.findings, &c.ids));
        EXPECT_EQ(Json::parse(written)["status"], c.status);
    }
    // Unlike the JSON, the editor lines keep the order of the list: 9, 15, 12. A TAB within the
    // text becomes a space, and a duplicate also names the earlier line, 14.
    EXPECT_EQ(FindingsEditorLines(EditorLines::kGnu, "a.snr", clean, &ids),
              "a.snr:9: [undefined-id] どの行も定義していない ID: S55 城ID\n"
              "a.snr:15: [duplicate-id] 前の行と同じ ID を定義している行: S02 二\"之\"城"
              "（14行目と同じ）\n"
              "a.snr:12: [undefined-id] どの行も定義していない ID: D09 大名ID\n");
}

TEST(LocatedFindingsTest, EditorLinesNameTheScenarioLineSectionAndTitle) {
    EXPECT_EQ(FindingsEditorLines(EditorLines::kGnu, "dir/a.snr", SmallModel()),
              "dir/a.snr:12: [1] 城がない大名: D01 甲\"家\"\n"
              "dir/a.snr:14: [1] 城がない大名: D02 乙家\\\n"
              "dir/a.snr:40: [8] 経路グループが接続されていない内容: 城S01 一之城　の属する経路グ"
              "ループと城S09 九之城　の属する経路グループが接続していません。\n"
              "dir/a.snr:3: [20] BGM の重複設定: BGM設定が2回設定されています\n");
    // The same findings with the line number in brackets after the path. A space in the path is
    // left alone.
    EXPECT_EQ(FindingsEditorLines(EditorLines::kTagJump, "/dir/a b.snr", SmallModel()),
              "/dir/a b.snr(12): [1] 城がない大名: D01 甲\"家\"\n"
              "/dir/a b.snr(14): [1] 城がない大名: D02 乙家\\\n"
              "/dir/a b.snr(40): [8] 経路グループが接続されていない内容: 城S01 一之城　の属する経"
              "路グループと城S09 九之城　の属する経路グループが接続していません。\n"
              "/dir/a b.snr(3): [20] BGM の重複設定: BGM設定が2回設定されています\n");
    for (EditorLines kind : {EditorLines::kGnu, EditorLines::kTagJump}) {
        // Without findings there is no output at all, not even a line that says so.
        EXPECT_EQ(FindingsEditorLines(kind, "a.snr", LocatedFindings()), "");
    }
}

// The same failure in JSON and in both editor forms, for an error with a line, an error without
// one, and an exception that is no CheckError.
TEST(LocatedFindingsTest, FailuresInBothFormats) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* json;
        const char* gnu;
        const char* tagJump;
    };
    // In the first case the short row is the third line and has three fields: S01, 城 and a. The
    // error's own text starts with its line, "3行目：". The JSON message keeps that and gives the
    // number again as a value, while the editor forms drop it, because the line already stands
    // behind the path. Without a line, the JSON has null and the editor forms name the path alone.
    const Case kCases[] = {
        {"a line too short",
         FailureOfScenario("StartYear: 1560\r\nShiro {\r\n\tS01, 城, a\r\n}\r\n"),
         R"({
  "scenario": "a.snr",
  "status": "failed",
  "failure": {
    "message": "3行目：城（Shiro）の行にはフィールドが20個必要ですが、3個しかありません。",
    "line": 3
  }
}
)",
         "a.snr:3: エラー: 城（Shiro）の行にはフィールドが20個必要ですが、3個しかありません。\n",
         "a.snr(3): エラー: 城（Shiro）の行にはフィールドが20個必要ですが、3個しかありません。\n"},
        {"no line concerned", std::make_exception_ptr(CheckError(std::string(kNoDaimyouLine))),
         R"({
  "scenario": "a.snr",
  "status": "failed",
  "failure": {
    "message": "シナリオに大名（Daimyou）の行が一つもありません。",
    "line": null
  }
}
)",
         "a.snr: エラー: シナリオに大名（Daimyou）の行が一つもありません。\n",
         "a.snr: エラー: シナリオに大名（Daimyou）の行が一つもありません。\n"},
        {"not a CheckError", std::make_exception_ptr(std::bad_alloc()),
         R"({
  "scenario": "a.snr",
  "status": "failed",
  "failure": {
    "message": "メモリが足りません。",
    "line": null
  }
}
)",
         "a.snr: エラー: メモリが足りません。\n", "a.snr: エラー: メモリが足りません。\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A scenario that was read without an error gives a null pointer here, which must not
        // reach RunFailureOf.
        ASSERT_TRUE(c.error);
        const RunFailure failure = RunFailureOf(c.error);
        EXPECT_EQ(FailureJson("a.snr", failure), c.json);
        EXPECT_EQ(FailureEditorLine(EditorLines::kGnu, "a.snr", failure), c.gnu);
        EXPECT_EQ(FailureEditorLine(EditorLines::kTagJump, "a.snr", failure), c.tagJump);
    }
}

// An error raised for a line carries the number twice: within its text for people, and as a value
// for the formats that put it elsewhere.
TEST(LocatedFindingsTest, FailureAtALineKeepsItsTextAndLine) {
    try {
        FailAtLine(12, "何か");
        ADD_FAILURE() << "no error";
    } catch (const CheckError& error) {
        EXPECT_EQ(std::string(error.what()), "12行目：何か");
        EXPECT_EQ(error.LineNumber(), 12U);
    }
    // A description that does not start with its own line keeps all of its text.
    EXPECT_EQ(FailureEditorLine(EditorLines::kGnu, "a.snr", {"何か", 12}),
              "a.snr:12: エラー: 何か\n");
}

TEST(LocatedFindingsTest, ScenarioBytesThatAreNoTextLeaveAValidDocument) {
    // The bytes FF and FE occur nowhere in valid UTF-8, so a path that was copied as it is would
    // make the document unreadable.
    const std::filesystem::path scenario(std::string("dir/\xFF\xFE.snr"));
    for (const std::string& document :
         {FindingsJson(scenario, SmallModel()), FailureJson(scenario, {"何か", std::nullopt})}) {
        const Json parsed = Json::parse(document);  // throws on a byte that is not UTF-8
        const std::string shown = parsed["scenario"];
        // What stands in place of the two bad bytes is left open; the parts of the path before and
        // after them must survive.
        EXPECT_TRUE(shown.starts_with("dir/") && shown.ends_with(".snr")) << shown;
        EXPECT_EQ(shown.find('\xFF'), std::string::npos);
    }
}

// A terminal would take U+009B as the start of a command, as it takes ESC.
TEST(LocatedFindingsTest, ControlCharactersOfTheScenariosPathAreEscapedInEveryFormat) {
    const std::filesystem::path scenario(u8"dir/\u009B2J\u001B.snr");
    // The doubled backslashes stand for single ones, so the escapes are visible text. The JSON is
    // compared after parsing, which has already undone the escaping that JSON adds to a backslash.
    const std::string shown = "dir/\\xC2\\x9B2J\\x1B.snr";
    EXPECT_EQ(Json::parse(FindingsJson(scenario, SmallModel()))["scenario"], shown);
    EXPECT_EQ(Json::parse(FailureJson(scenario, {"何か", std::nullopt}))["scenario"], shown);
    EXPECT_TRUE(FindingsEditorLines(EditorLines::kGnu, scenario, SmallModel())
                    .starts_with(shown + ":12: [1] "));
    EXPECT_EQ(FailureEditorLine(EditorLines::kTagJump, scenario, {"何か", std::nullopt}),
              shown + ": エラー: 何か\n");
}

// A baseline excuses findings by section and text, and as many times as it holds them. The line
// plays no part, so rows that moved in the scenario stay excused.
TEST(LocatedBaselineTest, ExcusesEachEarlierFindingOnce) {
    OwnedFindings earlier;
    earlier.Add(1, 12, "D01\t甲家");
    earlier.Add(7, 30, "S05\t岩浦城");
    earlier.Add(19, 80, "Flag");
    // The baseline is made from the program's own JSON, so this also holds the written format and
    // the one read to each other.
    const Baseline baseline = ParseBaseline(FindingsJson("a.snr", earlier), "base.json");

    OwnedFindings now;
    now.Add(1, 15, "D01\t甲家");    // moved three lines down: still excused
    now.Add(7, 33, "S05\t岩浦城");  // excused
    now.Add(7, 90, "S05\t岩浦城");  // the same text once more than before: shown
    now.Add(9, 33, "S05\t岩浦城");  // the same text in another section: shown
    now.Add(19, 81, "Flag2");       // new: shown
    const LocatedFindings shown = LeaveOutBaseline(now, baseline);
    const std::vector<Shown> expected = {
        {7, 90, "S05\t岩浦城"},
        {9, 33, "S05\t岩浦城"},
        {19, 81, "Flag2"},
    };
    EXPECT_EQ(ShownOf(shown), expected);
    EXPECT_TRUE(shown.HasFindings());

    // The same baseline excuses its own findings in full, although it was used above: a comparison
    // does not use it up.
    EXPECT_FALSE(LeaveOutBaseline(earlier, baseline).HasFindings());
    // An empty baseline excuses nothing, so the findings come back unchanged and in the same
    // order.
    EXPECT_EQ(ShownOf(LeaveOutBaseline(earlier, Baseline())), ShownOf(earlier));
}

TEST(LocatedBaselineTest, RejectsWhatIsNoFindingsDocument) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Byte positions count from 1 and point at the byte where reading stops. In {"sections": [}
    // the bracket that cannot stand there is byte 15; after a whole document of 16 bytes and a
    // space, the x is byte 18; and 1e400 is found out of range at its last digit, byte 19. Entries
    // are counted from 1 as well. The number 18446744073709551615 is the largest of 64 bits and
    // would become -1 if it were cut down to a signed int.
    const Case kCases[] = {
        {"empty", "", "ファイルが空です。"},
        {"not JSON", "{\"sections\": [}", "15バイト目で JSON として読めなくなります。"},
        {"text after the document", "{\"sections\": []} x",
         "18バイト目で JSON として読めなくなります。"},
        {"a number beyond a double's range", "{\"sections\": [1e400]}",
         "19バイト目で JSON として読めなくなります。"},
        {"no object", "[]", "JSON のオブジェクトではありません。"},
        {"a failed run", FailureJson("a.snr", {"メモリが足りません。", std::nullopt}),
         "失敗したチェックの出力で、指摘の一覧（\"sections\"）がありません。"},
        {"no sections", "{\"status\": \"clean\"}", "\"sections\" の配列がありません。"},
        {"sections no array", "{\"sections\": {}}", "\"sections\" の配列がありません。"},
        {"section no object", "{\"sections\": [1]}",
         "sections の1番目がオブジェクトではありません。"},
        {"no number", "{\"sections\": [{\"number\": 1, \"findings\": []}, {\"findings\": []}]}",
         "sections の2番目に1から20の整数の \"number\" がありません。"},
        {"number of no section", "{\"sections\": [{\"number\": 21, \"findings\": []}]}",
         "sections の1番目に1から20の整数の \"number\" がありません。"},
        {"number not whole", "{\"sections\": [{\"number\": 1.5, \"findings\": []}]}",
         "sections の1番目に1から20の整数の \"number\" がありません。"},
        {"number too large",
         "{\"sections\": [{\"number\": 18446744073709551615, \"findings\": []}]}",
         "sections の1番目に1から20の整数の \"number\" がありません。"},
        {"no findings", "{\"sections\": [{\"number\": 1}]}",
         "sections の1番目に \"findings\" の配列がありません。"},
        {"finding no object", "{\"sections\": [{\"number\": 1, \"findings\": [\"D01\"]}]}",
         "sections の1番目の findings の1番目がオブジェクトではありません。"},
        {"finding without text",
         "{\"sections\": [{\"number\": 3, \"findings\": [{\"text\": \"a\"}, {\"line\": 4}]}]}",
         "sections の1番目の findings の2番目に文字列の \"text\" がありません。"},
        {"text no string",
         "{\"sections\": [{\"number\": 3, \"findings\": [{\"line\": 4, \"text\": 4}]}]}",
         "sections の1番目の findings の1番目に文字列の \"text\" がありません。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            ParseBaseline(c.bytes, "dir/base.json");
            ADD_FAILURE() << "no error";
        } catch (const CheckError& error) {
            // The message names the file as it was passed in, followed by the reason.
            // ParseBaseline uses the name just for that, as no such file exists in this test.
            EXPECT_EQ(std::string(error.what()),
                      std::string("ベースライン「dir/base.json」は --format json の出力として読め"
                                  "ません：") +
                          c.reason);
        }
    }
}

// Keys the baseline does not look at, nested arrays and objects among them, change nothing.
TEST(LocatedBaselineTest, ReadsTheFindingsAmongWhateverElseTheDocumentHolds) {
    // The first section has its "number" after its "findings", so the texts are met before it is
    // known where they belong. The "line" within "at" is an array, one finding has no line at all,
    // and the status is a word that the program's own documents do not use; none of these may
    // matter.
    const Baseline baseline = ParseBaseline(
        R"({"tool": {"list": [[1, 2.5], {"a": [true, null]}], "name": "x"},
            "sections": [{"findings": [{"text": "T01\t港", "at": {"line": [9]}},
                                       {"line": 12, "text": "T01\t港"}], "number": 5},
                         {"number": 7, "findings": [{"text": "S01\t城"}]}],
            "status": "found"})",
        "base.json");
    // The two equal texts add up to a count of 2, although just one of them has a line.
    EXPECT_EQ(baseline.Count(5, "T01\t港"), 2U);
    EXPECT_EQ(baseline.Count(7, "S01\t城"), 1U);
    // A text is counted under its own section, so the one of section 7 is not found in section 5.
    EXPECT_EQ(baseline.Count(5, "S01\t城"), 0U);
}

TEST(LocatedBaselineTest, ReadsTheFileItNames) {
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "base.json";
    OwnedFindings earlier;
    earlier.Add(5, 9, "T01\t港");
    WriteFileBytes(file, FindingsJson("a.snr", earlier));
    // Shows that reading from a file gives the same counts as parsing the bytes directly.
    EXPECT_EQ(ReadBaseline(file).Count(5, "T01\t港"), 1U);

    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string message;
    };
    const std::string folderText = folder.Path().string();
    const Case kCases[] = {
        {"missing", folder.Path() / "missing.json",
         "ベースライン「" + PathText(folder.Path() / "missing.json") +
             "」を開けません：ファイルまたはフォルダーが見つかりません"},
        // A folder opens on Linux and fails only when it is read; Windows opens none.
        {"a folder", folder.Path(), "ベースライン「" + folderText + "」はフォルダーです。"},
    };
    // Both cases fail before there are bytes to parse, so the messages are about the file and not
    // about JSON.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            ReadBaseline(c.file);
            ADD_FAILURE() << "no error";
        } catch (const CheckError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace

namespace {

// A scenario with a finding in every section, its lines ended by CR LF, lone LF and lone CR,
// with comments, blank lines and a continuation line between the rows.
constexpr std::string_view kShiftedScenario =
    "// 行番号の確かめ\r\n"             // 1
    "StartYear: 1560\n"                 // 2
    "BGM: \"haru.mid\"\r"               // 3
    "\r\n"                              // 4
    "Daimyou {\r\n"                     // 5
    "\tD01, 甲家, B01, S01, 1\n"        // 6
    "\t// 注釈\r\n"                     // 7
    "\tD02, 乙家, B02, S09, 2\r"        // 8
    "\tD03, 丙家, B03, S02, 3\r\n"      // 9
    "\tD04, 丁家, B04, S03, 4, &+\r\n"  // 10
    "\tD99, 続きの行\r\n"               // 11: continues line 10
    "}\r\n"                             // 12
    "Doumei {\n"                        // 13
    "\tD01, JUUZOKU, D03\n"             // 14
    "\tD04, SHINJUU, D03\n"             // 15
    "\tD01, JUUZOKU, D04\n"             // 16
    "\tD03, FUSEN, D02\n"               // 17
    "}\r\n"                             // 18
    "Shiro {\r\n"                       // 19
    "\tS01, 一之城, HIRAJIRO, 5, 5, 100, 100, 1000, 1000, 10, 10, 1, 1,NO, 0, 0,YES, 0, 0, D01\r\n"
    "\r\n"  // 21
    "\tS02, 二之城, HIRAJIRO, 5, 5, 100, 100, 1000, 1000, 10, 10, 1, 1,YES, 1, 0,NO, 0, 0, D03\r"
    "\tS03, 三之城, HIRAJIRO, 5, 5, 100, 100, 1000, 1000, 10, 10, 1, 1,YES, 1, 1,YES, 0, 0, D04\n"
    "\tS04, 四之城, HIRAJIRO, 5, 5, 100, 100, 1000, 1000, 10, 10, 1, 1,NO, 2, 3,NO, 0, 0, D01\r\n"
    "\tS05, 五之城, HIRAJIRO, 5, 6, 100, 100, 1000, 1000, 10, 11, 1, 1,NO, 0, 0,NO, 0, 0, D01\r\n"
    "\tS06, 六之城, HIRAJIRO, 5, 5, 100, 100, 1000, 1001, 10, 10, 1, 2,NO, 0, 0,NO, 0, 0, D01\r\n"
    "}\r\n"                      // 27
    "ShiroConnect {\r\n"         // 28
    "\tS01, S02, LAND, 1\r\n"    // 29
    "\tS02, S03, SEA, 1\r\n"     // 30
    "\t// 別の経路グループ\r\n"  // 31
    "\tS04, S05, LAND, 1\r\n"    // 32
    "}\r\n"                      // 33
    "TradingPort {\r\n"          // 34
    "\tT01, S03\r\n"             // 35
    "}\r\n"                      // 36
    "Bushou {\r\n"               // 37
    "\tB01, 甲太郎, D01, S01, 50, 50, 50, 50, DAIMYOU, 100, 100, 101, 1530, 1580, FIXED, 0, 1\r\n"
    "\tB02, 乙次郎, D02, S02, 50, 50, 50, 50, DAIMYOU, 100, 100, 0, 1561, 1600, FIXED, 0, 2\r\n"
    "\tB03, 丙三郎, D03, S02, 50, 50, 50, 50, DAIMYOU, 100, 100, 0, 1530, 1529, FIXED, 0, 3\r\n"
    "}\r\n"                                                    // 41
    "Event01 {\r\n"                                            // 42
    "\tTitle: \"出陣\"\r\n"                                    // 43
    "\tCondition {\r\n"                                        // 44
    "\t\tCONDITION_EQUAL, 0, 0, 0, 0, Count,\r\n"              // 45
    "\t}\r\n"                                                  // 46
    "\tHappening {\r\n"                                        // 47
    "\t\tHAPPENING_DAINYUU, 0, 0, 0, 0, 0, 0, Flag[3], 1\r\n"  // 48
    "\t}\r\n"                                                  // 49
    "}\r\n"                                                    // 50
    "BGM: \"natsu.mid\"\r\n"                                   // 51
    "BGM: \"aki.mid\"\r\n";                                    // 52

}  // namespace

// Runs the whole way from the scenario's bytes through the tables to the report, and holds the
// line of each finding against the numbers beside the rows of kShiftedScenario. A line end counted
// twice or missed would shift the findings after it.
TEST(LocatedFindingsTest, EveryFindingCarriesTheLineOfTheRowItReports) {
    const ScenarioTables tables = ReadScenarioBytes(Cp932(kShiftedScenario));
    ReportText report;
    // located refers to report.text, which is still empty here. Offsets recorded during the report
    // are looked up in it afterwards, so report must outlive located.
    LocatedFindings located(report.text);
    // BuildReport records the findings through this pointer, so it has to be set before the call.
    report.located = &located;
    BuildReport(tables, report);
    // The section, the line and the id or text that the entry starts with.
    struct Expected {
        int section;
        std::uint64_t line;
        std::string_view start;
    };
    const std::vector<Expected> expected = {
        {1, 8, "D02\t"},   {2, 9, "D03\t"},       {3, 9, "D03\t"},       {4, 10, "D04\t"},
        {5, 22, "S02\t"},  {6, 24, "S04\t"},      {7, 26, "S06\t"},      {8, 32, "城S01 "},
        {9, 20, "S01\t"},  {10, 24, "S04\t"},     {11, 25, "S05\t"},     {12, 26, "S06\t"},
        {13, 25, "S05\t"}, {14, 26, "S06\t"},     {15, 38, "B01\t"},     {16, 39, "B02\t"},
        {17, 40, "B03\t"}, {18, 45, "Event01\t"}, {19, 48, "Event01\t"}, {20, 51, "BGM設定が3回"},
    };
    // Stops the test if the counts differ, because the loop indexes both lists by the same number.
    ASSERT_EQ(located.All().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LocatedFinding& finding = located.All()[i];
        const std::string_view text = located.Text(finding);
        SCOPED_TRACE(text);
        EXPECT_EQ(finding.section, expected[i].section);
        EXPECT_EQ(finding.line, expected[i].line);
        EXPECT_TRUE(text.starts_with(expected[i].start));
        // The entry is a whole line of the report.
        EXPECT_EQ(report.text.substr(finding.offset - 2, 2), "\r\n");
        // An entry ends where the next line end starts. The last entry may instead end with the
        // text itself, since line ends are put before entries and not after them.
        const std::size_t end = finding.offset + finding.length;
        EXPECT_TRUE(end == report.text.size() || report.text.substr(end, 2) == "\r\n");
    }
}
