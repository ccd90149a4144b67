// A message body parsed as JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

// The JSON value of body; a discarded value where body is no JSON text (or holds a byte that
// is no UTF-8 outside the long strings, see the source).
nlohmann::json ParseMessage(std::string_view body);
