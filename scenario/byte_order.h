// The one byte order the tool is built for, which its word-at-a-time paths rely on.
#pragma once

#include <bit>

// The fast paths take several bytes of text or of a record as one word of the machine's, its
// first byte as the word's lowest (byte_scan::Load, the line pass's blocks of eight, the packed
// numbers and first numbers of the records, the words of KeptIds' slots). Every machine the tool
// is built for stores words lowest byte first; a build for one that does not stops here rather
// than read its records wrong.
static_assert(std::endian::native == std::endian::little,
              "the word-at-a-time paths take the first byte of a word as its lowest");
