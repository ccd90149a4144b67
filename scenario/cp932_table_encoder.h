// CP932 encoding by the inverse of the decoder's table, the same on every platform: for text
// that an editor holds, where a character CP932 lacks is to be shown, not to fail a run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A character of a UTF-8 text that CP932 cannot hold: where it is in the text, in bytes.
struct UnencodableCharacter {
    std::size_t offset;  // of its first byte in the UTF-8 text
    std::size_t length;  // its bytes: 1 to 4, or 1 for a byte that is no UTF-8
};

// The CP932 bytes of UTF-8 text by the inverse of the decoder's table: a character is
// encodable exactly when the decoder produces it from some CP932 bytes, and one that CP932 has
// twice gets its IBM extension code (0xFA to 0xFC). Each character that cannot be encoded, and
// each byte that is no UTF-8, is written as "?" and listed, in the order of the text.
// (A character that JIS X 0208 or the NEC row 13 also has keeps that code, as the platform's
// encoder does; unencodable is emptied first.)
std::string EncodeCp932ByTable(std::string_view utf8,
                               std::vector<UnencodableCharacter>& unencodable);
