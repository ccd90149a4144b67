// Stand-ins for the tolerant reader and the table encoder until they are in the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/check_error.h"
#include "scenario/cp932.h"
#include "scenario/line_reader.h"
#include "scenario/scenario_reader.h"
#include "scenario/text.h"

// Turns UTF-8 text into CP932 bytes with a "?" for each character that cannot be encoded, and
// reads scenario tables so that an error on a known line comes back as data. The two functions
// share no state.
struct UnencodableCharacter {
    std::size_t offset;
    std::size_t length;
};

// Entries are appended to unencodable, which is not cleared first; their offsets and lengths count
// bytes of utf8.
inline std::string EncodeCp932ByTable(std::string_view utf8,
                                      std::vector<UnencodableCharacter>& unencodable) {
    Cp932Encoder encoder;
    std::string bytes;
    std::string piece;
    std::size_t position = 0;
    while (position < utf8.size()) {
        std::string_view rest = utf8.substr(position);
        std::optional<std::size_t> bad = encoder.Encode(rest, piece);
        if (!bad) {
            bytes += piece;
            break;
        }
        // The part before the bad character is encoded again by itself, so nothing rests on what
        // the failed call left in piece.
        if (encoder.Encode(rest.substr(0, *bad), piece)) piece.clear();
        bytes += piece;
        const std::size_t length = FirstCharacter(rest.substr(*bad)).size();
        // bad counts from rest, so position is added: with position 4, bad 2 and length 3, offset
        // 6 is recorded and the next pass starts at 9.
        unencodable.push_back({position + *bad, length});
        bytes += '?';
        position += *bad + length;
    }
    return bytes;
}

struct LineFailure {
    std::uint64_t line;
    std::string description;
};
struct TolerantRead {
    ScenarioTables tables;
    std::vector<LineFailure> failures;
};

inline TolerantRead ReadScenarioTolerantly(ByteSource& source, const ReadLimits& limits = {}) {
    TolerantRead read;
    try {
        // When this throws, the assignment never happens: tables stays empty and failures gets one
        // entry at most.
        read.tables = ReadScenarioFrom(source, limits);
    } catch (const CheckError& error) {
        // An error without a line cannot become a LineFailure, so it goes on to the caller.
        if (!error.LineNumber()) throw;
        read.failures.push_back({*error.LineNumber(), error.what()});
    }
    return read;
}
