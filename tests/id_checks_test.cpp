// The checks of ids beyond the twenty: an id that a field names and no row of its table defines,
// and a row that defines an id an earlier row of its table defines, read from scenario text.
#include "checks/id_checks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scenario/line_reader.h"
#include "scenario/scenario_reader.h"
#include "tests/test_support.h"

// A failure shows the finding, not its bytes.
void PrintTo(const LocatedIdFinding& finding, std::ostream* out) {
    *out << "{" << IdCheckOf(finding.check).code << ", line " << finding.line << ", "
         << finding.text << ", first " << finding.firstLine << "}";
}

namespace {

// The recorder is filled while the scenario is read, so its findings are asked for only after the
// read. The tables read are not needed here and are dropped.
std::vector<LocatedIdFinding> FindingsOf(std::string_view utf8) {
    const std::string bytes = Cp932(utf8);
    MemorySource source(bytes);
    IdFieldRecorder recorder;
    ReadScenarioTolerantly(source, {}, &recorder);
    return recorder.Findings();
}

// The 17 fields between a castle's name and its owner. With the id and the name in front, the
// owner becomes the twentieth and last field.
constexpr const char* kRowTail =
    ", HIRAJIRO, 5, 5, 100, 100, 1000, 1000, 10, 10, 1, 1,NO, 0, 0,NO, 0, 0, ";

// The id goes in exactly as given, spaces included, which the " S02 " row relies on.
std::string Castle(std::string_view id, std::string_view name, std::string_view owner) {
    return "\t" + std::string(id) + ", " + std::string(name) + kRowTail + std::string(owner) + "\n";
}

// The numbers beside the lines are the line numbers the findings must report, so a line put in or
// taken out shifts all that follow. Each Castle call makes exactly one line.
TEST(IdChecksTest, NamesThatNoRowDefinesAndRowsThatRepeatAnId) {
    const std::string text =
        "Daimyou {\n"                         // 1
        "\tD01, 甲家, B01, S01, 1\n"          // 2
        "\tD01, 甲家, B01, S01, 1\n"          // 3
        "}\n"                                 // 4
        "Doumei {\n"                          // 5
        "\tD01, FUSEN, D03\n"                 // 6
        "\tD01, SENSOU, D08\n"                // 7: no row, no names
        "}\n"                                 // 8
        "Shiro {\n" +                         // 9
        Castle("S01", "一之城", "D01") +      // 10
        Castle(" S02 ", "二之城", "D09") +    // 11
        Castle("S02", "二重の城", "") +       // 12: no owner
        Castle("S02", "三重の城", "D01") +    // 13
        Castle("s01", "小文字の城", "D01") +  // 14
        "}\n"                                 // 15
        "ShiroConnect {\n"                    // 16
        "\tS01, \"S55\" , LAND, 1 &+\n"       // 17
        "\tS77, S78\n"                        // 18: a continuation line
        "\tD01, S01, LAND, 1\n"               // 19: a daimyo, no castle
        "}\n"                                 // 20
        "TradingPort {\n"                     // 21
        "\tT01, S02 &+, S0&+9, , S01\n"       // 22
        "}\n"                                 // 23
        "Bushou {\n"                          // 24
        "\tB01, 甲太郎, D01, S07\n"           // 25: its castle is no id field
        "}\n";
    using enum IdCheckId;
    EXPECT_EQ(FindingsOf(text), (std::vector<LocatedIdFinding>{
                                    {kUndefinedId, 6, "D03\t大名ID"},
                                    {kUndefinedId, 11, "D09\t大名ID"},
                                    {kUndefinedId, 17, "S55\t城ID"},
                                    {kUndefinedId, 19, "D01\t城ID"},
                                    {kUndefinedId, 22, "S09\t城ID"},
                                    {kDuplicateId, 3, "D01\t甲家", 2},
                                    {kDuplicateId, 12, "S02\t二重の城", 11},
                                    {kDuplicateId, 13, "S02\t三重の城", 11},
                                }));
}

TEST(IdChecksTest, MessagesSayTheCodeTitleAndTextOnOneLine) {
    // An undefined id has no earlier row, so 0 is passed and no line is mentioned.
    EXPECT_EQ(IdFindingMessage(IdCheckId::kUndefinedId, "S55\t城ID", 0),
              "[undefined-id] どの行も定義していない ID: S55 城ID");
    // Both tabs become spaces, the one after the id and the one inside the name, which keeps the
    // message on one line; the 11 adds the closing note.
    EXPECT_EQ(IdFindingMessage(IdCheckId::kDuplicateId, "S02\t二\t之城", 11),
              "[duplicate-id] 前の行と同じ ID を定義している行: S02 二 之城（11行目と同じ）");
}

}  // namespace
