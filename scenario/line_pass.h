// One pass over the bytes of a line that finds its end, decodes it from CP932, normalises the
// text and finds where it is cut into fields, for the lines that lie within the reader's buffer.
#pragma once

#include <cstddef>
#include <string_view>

#include "scenario/line_fields.h"

// What the pass found.
struct LinePass {
    enum Status {
        kLine,     // the line ends at offset: its text is written
        kBadByte,  // at offset, before the line's end, starts a byte sequence that is not CP932
        kNoEnd,    // no line end among the bytes, and no bad byte either
    };
    Status status;
    std::size_t offset;
};

// The room that out must have for rest: a byte can become three (a half-width katakana), and
// the pass writes whole blocks of sixteen bytes.
constexpr std::size_t LinePassRoom(std::size_t restSize) { return 3 * restSize + 16; }

// Reads the line at the start of rest, up to its first CR or LF, and writes its UTF-8 text with
// its TABs and double quotes deleted and every ":" turned into "," to out, and cuts it into
// fields (LineFields::EndCut); length is the text's size. The bytes are decoded before they are
// normalised: a lead byte before a TAB, '"' or ':' is no character. rest must be followed by
// LineReader::kPadding readable bytes. Unless the line is found (kLine), out, length and the
// fields are unspecified.
LinePass DecodeNormaliseCut(std::string_view rest, char* out, std::size_t& length,
                            LineFields& fields);
// The same eight bytes at a time, as on a compiler without SSE2.
LinePass DecodeNormaliseCutByWords(std::string_view rest, char* out, std::size_t& length,
                                   LineFields& fields);
