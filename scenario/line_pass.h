// One pass over the bytes of a line that decodes them from CP932, normalises the text and finds
// where it is cut into fields, for the lines that lie within the reader's buffer.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "scenario/line_fields.h"

// The room that out must have for a line of size bytes: a byte can become three (a half-width
// katakana), and the pass writes whole blocks of sixteen bytes.
inline std::size_t LinePassRoom(std::size_t size) { return 3 * size + 16; }

// Writes the UTF-8 text of bytes with its TABs and double quotes deleted and every ":" turned
// into "," to out, sets length to its size and cuts to its commas. The bytes are decoded before
// they are normalised: a lead byte before a TAB, '"' or ':' is no character. On a byte sequence
// that is not CP932, returns the offset of its first byte (out, length and cuts then unspecified).
std::optional<std::size_t> DecodeNormaliseCut(std::string_view bytes, char* out,
                                              std::size_t& length, LineCuts& cuts);
