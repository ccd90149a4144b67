// One row per line of a Condition, Message or Happening section, tagged with its event.
#pragma once

#include <string_view>
#include <vector>

// All columns are trimmed texts; a column that the row's section does not fill is empty.
// Condition rows: kind, param1-3, param5, variable, expression = fields 0-6.
// Message rows: kind "MESSAGE", messageText = field 0.
// Happening rows: kind, param1-6, variable, expression = fields 0-8.
struct EventRow {
    std::string_view eventName;
    std::string_view eventTitle;
    std::string_view kind;
    std::string_view param1;
    std::string_view param2;
    std::string_view param3;
    std::string_view param4;
    std::string_view param5;
    std::string_view param6;
    std::string_view variable;
    std::string_view expression;
    std::string_view messageText;
};
using EventTable = std::vector<EventRow>;
