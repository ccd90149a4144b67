// The event rows kept packed: every column of every row read back as it was added.
#include "scenario/event_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/row_columns.h"
#include "tests/test_support.h"

namespace {

// A row's texts owned by the test, so that the table's copies are what is read back.
struct OwnedRow {
    std::string eventName, eventTitle, kind, param1, param2, param3, param4, param5, param6,
        variable, expression, messageText;

    EventRow View() const {
        return {eventName, eventTitle, kind,   param1,   param2,     param3,
                param4,    param5,     param6, variable, expression, messageText};
    }
};

void ExpectSameRow(const EventRow& actual, const OwnedRow& expected) {
    EXPECT_EQ(Columns(actual), Columns(expected.View()));
}

TEST(EventTableTest, GivesBackEveryColumnOfEveryRow) {
    // Rows with every column set, with none but the kind, with a message of lengths that take
    // one, two and three bytes, events that differ only in the title or only in the name,
    // headings and kinds beyond 127 and 16383 (numbers of two and three bytes).
    std::vector<OwnedRow> rows;
    rows.push_back(
        {"Ev", "春", "HAPPENING_ADD", "1", "2", "3", "4", "5", "6", "Count", "Count+1", ""});
    rows.push_back({"Ev", "春", "MESSAGE", "", "", "", "", "", "", "", "", std::string(127, 'a')});
    rows.push_back({"Ev", "夏", "MESSAGE", "", "", "", "", "", "", "", "", std::string(128, 'b')});
    rows.push_back(
        {"Ew", "夏", "MESSAGE", "", "", "", "", "", "", "", "", std::string(20000, 'c')});
    rows.push_back({"", "", "", "", "", "", "", "", "", "", "", ""});
    rows.push_back({"Ew", "夏", "CONDITION_EQUAL", "", "VARIABLE", "", "", "", "", "", "1", ""});
    for (std::size_t i = 0; i < 17000; ++i) {
        rows.push_back({Numbered("Ev", i / 2), "秋", Numbered("KIND_", i % 300), "", "", "", "",
                        Numbered("", i), "", Numbered("Flag", i), "", ""});
    }
    EventTable table;
    EXPECT_TRUE(table.empty());
    for (const OwnedRow& row : rows) table.push_back(row.View());
    ASSERT_EQ(table.size(), rows.size());
    const EventTable copy = table;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameRow(table[i], rows[i]);
        ExpectSameRow(copy[i], rows[i]);
        EXPECT_EQ(table.Kind(i), rows[i].kind);
    }
    std::size_t index = 0;
    for (const EventRow& row : table) {
        SCOPED_TRACE(index);
        ExpectSameRow(row, rows[index++]);
    }
    EXPECT_EQ(index, rows.size());
}

}  // namespace
