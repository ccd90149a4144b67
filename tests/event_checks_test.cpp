// The event checks: operands of assigning, adding and comparing rows, and unused variables.
#include "checks/event_checks.h"

#include <gtest/gtest.h>

#include "tests/check_test_support.h"

namespace {

// Feeds hand-made event rows to the two event checks and compares the lines they report. One check
// looks at single rows and lists those of the operand-taking kinds that lack a variable or an
// expression. The other needs the whole table: it takes the names that setting rows assign and
// looks for each in the expressions, message texts, comparisons and parameters of the rows, before
// or after. Both report the event's name and title, and the second adds the variable's name.
constexpr const char* kMissingOperand =
    "■代入・加算・比較を行う条件イベントで、演算式または変数が設定されていないものは次のとおりです｡"
    " ";
constexpr const char* kUnused =
    "■条件イベントで、値がセットされているが使用されていない変数は次のとおりです｡ ";
// First line of the unused-variable section, written whether or not entries follow it.
constexpr const char* kNote = "　（完全ではないので参考程度にしてください）";

// The event name and title are fixed, so expected lines can be literals. Fields not named here,
// such as the parameters, keep their defaults, and a test that needs one sets it afterwards.
EventRow Row(const char* kind, const char* variable, const char* expression) {
    return {.eventName = "Event01",
            .eventTitle = "Spring muster",
            .kind = kind,
            .variable = variable,
            .expression = expression};
}

// Leaves variable and expression unset, so a name can be found in such a row only through its
// text.
EventRow Message(const char* text) {
    return {.eventName = "Event02", .eventTitle = "便り", .kind = "MESSAGE", .messageText = text};
}

TEST(EventChecksTest, WithoutEventRowsBothSectionsAreEmpty) {
    EXPECT_EQ(SectionsOf(CheckMissingOperand, ScenarioTables{}),
              (std::vector<Section>{{kMissingOperand, kNone}}));
    // The note comes before the line for no findings, so this section has two lines where the
    // other has one.
    EXPECT_EQ(SectionsOf(CheckUnusedVariables, ScenarioTables{}),
              (std::vector<Section>{{kUnused, {kNote, "（該当なし）"}}}));
}

TEST(MissingOperandTest, OperandKindsNeedBothVariableAndExpression) {
    struct Case {
        const char* name;
        EventRow row;
        bool found;
    };
    const Case kCases[] = {
        {"empty expression", Row("CONDITION_EQUAL", "Count", ""), true},
        {"empty variable", Row("HAPPENING_ADD", "", "1"), true},
        {"both empty", Row("CONDITION_SMALL_EQUAL", "", ""), true},
        {"both given", Row("CONDITION_DAINYUU", "Count", "1"), false},
        {"kind in lower case", Row("condition_equal", "Count", ""), false},
        {"a kind that takes no operands", Row("CONDITION_DATE", "", ""), false},
        {"a message row", Message(""), false},
    };
    // Each of the nine kinds must be recognised by itself; the expression is left empty so that a
    // kind missing from the check gives no finding and fails here.
    for (const char* kind : {"CONDITION_DAINYUU", "CONDITION_EQUAL", "CONDITION_NOT_EQUAL",
                             "CONDITION_LARGE", "CONDITION_LARGE_EQUAL", "CONDITION_SMALL",
                             "CONDITION_SMALL_EQUAL", "HAPPENING_DAINYUU", "HAPPENING_ADD"}) {
        SCOPED_TRACE(kind);
        ScenarioTables tables;
        tables.eventTable = {Row(kind, "X", "")};
        EXPECT_EQ(SectionLines(CheckMissingOperand, tables),
                  std::vector<std::string>{"Event01\tSpring muster"});
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        // Each finding is listed, equal lines included.
        tables.eventTable = {c.row, c.row};
        // Expected when the row is at fault: its two copies give two lines, because findings are
        // not merged by event.
        const std::vector<std::string> twice = {"Event01\tSpring muster", "Event01\tSpring muster"};
        EXPECT_EQ(SectionLines(CheckMissingOperand, tables), c.found ? twice : kNone);
    }
}

TEST(UnusedVariablesTest, NamesSetAndNotFoundInAnyUse) {
    struct Case {
        const char* name;
        std::vector<EventRow> rows;
        std::vector<std::string> entries;
    };
    // The kind is not one that sets a variable, so its parameters are read. The keyword VARIABLE
    // in a parameter stands for a use of certain fixed names, which depend on the parameter's
    // number.
    EventRow keywordRow = Row("HAPPENING_CHUUSEI", "", "");
    keywordRow.param1 = "VARIABLE";
    EventRow keywordParam2 = Row("CONDITION_SHIRO_OWNER", "", "");
    keywordParam2.param2 = "VARIABLE";
    // Carries the keyword in two parameters at once, so one case covers both of them.
    EventRow keywordParam4 = Row("HAPPENING_X", "", "");
    keywordParam4.param4 = "VARIABLE";
    keywordParam4.param6 = "VARIABLE";
    // A setting kind with no variable: it adds no entry of its own, and the keyword in its
    // parameter must not count as a use.
    EventRow keywordInSetting = Row("HAPPENING_ADD", "", "");
    keywordInSetting.param3 = "VARIABLE";
    EventRow keywordParam5 = Row("CONDITION_X", "", "");
    keywordParam5.param5 = "VARIABLE";
    // The name is cut at the first "[", so "Flag[3]" is looked up as "Flag", but a leading "[" is
    // kept because the cut would leave nothing. The search is a plain, case-sensitive substring
    // search: "Ab" is used by "Abc+1" while "ab" is not. Setting rows count through their
    // expression only, so "Count+1" uses Count in its own row, but the variable "Flags" does not
    // use "Flag".
    const Case kCases[] = {
        {"a subscripted name mentioned nowhere",
         {Row("HAPPENING_DAINYUU", "Flag[3]", "Other+1")},
         {"Event01\tSpring muster\t変数名：Flag"}},
        {"a name that starts with [",
         {Row("CONDITION_DAINYUU", "[3]", "1")},
         {"Event01\tSpring muster\t変数名：[3]"}},
        {"a space before [ stays in the name",
         {Row("HAPPENING_DAINYUU", "Flag [3]", "1"), Row("CONDITION_EQUAL", "X", "Flag+1")},
         {"Event01\tSpring muster\t変数名：Flag "}},
        {"used in a comparison's variable",
         {Row("HAPPENING_DAINYUU", "Flag[3]", "1"), Row("CONDITION_EQUAL", "Flag[2]", "1")},
         {}},
        {"setting again is no use",
         {Row("CONDITION_DAINYUU", "Count", "1"), Row("HAPPENING_DAINYUU", "Count", "2")},
         {"Event01\tSpring muster\t変数名：Count", "Event01\tSpring muster\t変数名：Count"}},
        {"another setting row's expression uses it",
         {Row("CONDITION_DAINYUU", "Count", "1"), Row("HAPPENING_ADD", "Total", "Count*2")},
         {"Event01\tSpring muster\t変数名：Total"}},
        {"its own expression uses it", {Row("HAPPENING_ADD", "Count", "Count+1")}, {}},
        {"a substring of a longer name",
         {Row("HAPPENING_DAINYUU", "Ab", "1"), Row("CONDITION_EQUAL", "X", "Abc+1")},
         {}},
        {"letter case counts",
         {Row("HAPPENING_DAINYUU", "ab", "1"), Row("CONDITION_EQUAL", "X", "Abc+1")},
         {"Event01\tSpring muster\t変数名：ab"}},
        {"a message text uses it",
         {Row("HAPPENING_DAINYUU", "旗", "1"), Message("旗を揚げよ")},
         {}},
        {"a setting kind with an empty variable sets nothing",
         {Row("HAPPENING_DAINYUU", "", "1")},
         {}},
        {"VARIABLE in param1 uses DaimyouA and Daimyou1",
         {Row("HAPPENING_DAINYUU", "DaimyouA", "1"), Row("HAPPENING_DAINYUU", "Daimyou1", "1"),
          Row("HAPPENING_DAINYUU", "DaimyouB", "1"), keywordRow},
         {"Event01\tSpring muster\t変数名：DaimyouB"}},
        {"VARIABLE in param2 does not use Daimyou1",
         {Row("HAPPENING_DAINYUU", "Daimyou1", "1"), Row("HAPPENING_DAINYUU", "Daimyou2[1]", "1"),
          keywordParam2},
         {"Event01\tSpring muster\t変数名：Daimyou1"}},
        {"VARIABLE in param4 and param6 uses nothing",
         {Row("HAPPENING_DAINYUU", "BushouA", "1"), keywordParam4},
         {"Event01\tSpring muster\t変数名：BushouA"}},
        {"VARIABLE in param5 uses BushouA and Bushou1",
         {Row("HAPPENING_DAINYUU", "BushouA", "1"), Row("HAPPENING_DAINYUU", "Bushou1", "1"),
          keywordParam5},
         {}},
        {"a setting row's parameters are not read",
         {Row("HAPPENING_DAINYUU", "ShiroA", "1"), keywordInSetting},
         {"Event01\tSpring muster\t変数名：ShiroA"}},
        {"a setting row's variable is not searched",
         {Row("HAPPENING_DAINYUU", "Flag", "1"), Row("HAPPENING_ADD", "Flags", "1")},
         {"Event01\tSpring muster\t変数名：Flag", "Event01\tSpring muster\t変数名：Flags"}},
        {"a use later in the table counts",
         {Row("HAPPENING_DAINYUU", "Late", "1"), Message(""), Row("CONDITION_EQUAL", "Late", "1")},
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScenarioTables tables;
        tables.eventTable = c.rows;
        std::vector<std::string> lines = {kNote};
        lines.insert(lines.end(), c.entries.begin(), c.entries.end());
        // Cases give no entries as an empty list; the report then has the line for no findings
        // after the note.
        if (c.entries.empty()) lines.push_back("（該当なし）");
        EXPECT_EQ(SectionsOf(CheckUnusedVariables, tables),
                  (std::vector<Section>{{kUnused, lines}}));
    }
}

TEST(UnusedVariablesTest, EntriesCarryTheirOwnSettingRowsEventInTableOrder) {
    ScenarioTables tables;
    // Zeta stays unused although the last row's expression is "Zet": the name has to occur in the
    // text, not the text in the name. Used is found in the message and drops out. The remaining
    // two come in table order, not sorted by event or variable.
    tables.eventTable = {
        {.eventName = "Ev2",
         .eventTitle = " 二 ",
         .kind = "HAPPENING_ADD",
         .variable = "Zeta",
         .expression = "1"},
        {.eventName = "Ev1",
         .eventTitle = "一",
         .kind = "CONDITION_DAINYUU",
         .variable = "Used",
         .expression = "1"},
        {.eventName = "Ev1", .eventTitle = "一", .kind = "MESSAGE", .messageText = "Used"},
        {.eventName = "Ev3",
         .eventTitle = "",
         .kind = "HAPPENING_DAINYUU",
         .variable = "Alpha[9]",
         .expression = "Zet"},
    };
    // Titles are copied as they are: " 二 " keeps its spaces, and the empty title of Ev3 leaves two
    // tabs side by side.
    EXPECT_EQ(SectionLines(CheckUnusedVariables, tables),
              (std::vector<std::string>{kNote, "Ev2\t 二 \t変数名：Zeta", "Ev3\t\t変数名：Alpha"}));
}

}  // namespace
