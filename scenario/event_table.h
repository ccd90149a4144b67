// One row per line of a Condition, Message or Happening section, tagged with its event.
#pragma once

#include <string>
#include <vector>

// All columns are trimmed texts; a column that the row's section does not fill is empty.
// Condition rows: kind, param1-3, param5, variable, expression = fields 0-6.
// Message rows: kind "MESSAGE", messageText = field 0.
// Happening rows: kind, param1-6, variable, expression = fields 0-8.
struct EventRow {
    std::string eventName;
    std::string eventTitle;
    std::string kind;
    std::string param1;
    std::string param2;
    std::string param3;
    std::string param4;
    std::string param5;
    std::string param6;
    std::string variable;
    std::string expression;
    std::string messageText;
};
using EventTable = std::vector<EventRow>;
