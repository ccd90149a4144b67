// A message body parsed as JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

// The JSON value of body; a discarded value where body is no JSON text. Two things that JSON
// does not allow but an editor's text may hold are taken as U+FFFD: the escape of half a
// surrogate pair without its other half, and a byte that is no UTF-8 (which a long string keeps
// as it is, see the source).
nlohmann::json ParseMessage(std::string_view body);
