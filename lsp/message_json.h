// A message body parsed as JSON.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// The deepest nesting of arrays and objects in a message. The library parses and frees a value
// without recursion, but copies, compares and writes one a call per level: no value of a message
// is nested deeper than this when it gets there.
inline constexpr std::size_t kMaxMessageDepth = 512;

// A message body as JSON, or why it is none.
struct MessageJson {
    nlohmann::json value;  // discarded where the body is none
    std::string fault;     // then why, as the answer says it
};

// The JSON value of body. Two things that JSON does not allow but an editor's text may hold are
// taken as U+FFFD: the escape of half a surrogate pair without its other half, and a byte that is
// no UTF-8 (which a long string keeps as it is, see the source). A body nested deeper than
// kMaxMessageDepth is refused before the library's parser sees it.
MessageJson ParseMessage(std::string_view body);
