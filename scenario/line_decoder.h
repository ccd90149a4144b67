// Turns the bytes of a line into its normalised text: decoded from CP932 to UTF-8, TABs and
// double quotes deleted, every ":" turned into ",".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/cp932.h"

// Decodes and normalises lines into one of two buffers. The line that Keep was called after
// stays valid until the line after the next one is decoded, so the reader can look back at the
// line before without a copy of it (a copy of a long line is as much again at the peak).
class LineDecoder {
public:
    // The line decoded and normalised; valid until the next call, or the one after that when
    // Keep is called in between. Throws CheckError, naming line number, on bytes that are not
    // CP932.
    std::string_view Decode(std::string_view bytes, std::uint64_t number);

    // Keeps the line decoded last through the next call of Decode.
    void Keep() { current = 1 - current; }

private:
    static constexpr std::size_t kLongLine = std::size_t{1} << 20;

    Cp932Decoder decoder;
    std::string buffers[2];
    int current = 0;
};
