// CP932 encoding by the inverse of the decoder's table.
#include "scenario/cp932_table_encoder.h"

#include <cstdint>
#include <cstring>

#include "scenario/byte_scan.h"
#include "scenario/cp932_table.h"
#include "scenario/text.h"

namespace {

constexpr std::uint8_t kNecSelectedRows[] = {0xED, 0xEE};

// The CP932 code of each character of the Basic Multilingual Plane from U+0080 on that the
// decoder produces: the byte itself for a single byte (0x80 and above), the lead byte followed
// by the trail byte for a pair (0x8140 and above), 0 for none. Made once, at first use, from the
// decoder's own table, so that the two can never disagree.
struct InverseTable {
    std::uint16_t codes[0x10000] = {};

    InverseTable() {
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const std::uint16_t codePoint = kCp932SingleByte[byte];
            if (codePoint != 0 && codePoint != 0xFFFF) Put(codePoint, byte);
        }
        // A character that CP932 has more than once takes its first code, except that the
        // NEC-selected rows come last, after the IBM extension rows (0xFA to 0xFC): the code
        // Windows and glibc write.
        for (int lead = 0x81; lead < 0x100; ++lead) {
            if (lead != kNecSelectedRows[0] && lead != kNecSelectedRows[1]) PutRow(lead);
        }
        for (std::uint8_t lead : kNecSelectedRows) PutRow(lead);
    }

    void PutRow(int lead) {
        const std::uint8_t row = kCp932LeadRow[lead];
        if (row == 0) return;
        for (int trail = 0; trail < 0x100; ++trail) {
            const std::uint16_t codePoint = kCp932DoubleByte[row - 1][trail];
            if (codePoint != 0) Put(codePoint, (lead << 8) | trail);
        }
    }

    void Put(std::uint16_t codePoint, int code) {
        if (codes[codePoint] == 0) codes[codePoint] = static_cast<std::uint16_t>(code);
    }
};

const InverseTable& Inverse() {
    static const InverseTable table;
    return table;
}

// The code point of the well-formed UTF-8 character of length bytes at in.
std::uint32_t CodePoint(const unsigned char* in, std::size_t length) {
    switch (length) {
        case 1:
            return in[0];
        case 2:
            return (in[0] & 0x1Fu) << 6 | (in[1] & 0x3Fu);
        case 3:
            return (in[0] & 0x0Fu) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu);
        default:
            return (in[0] & 0x07u) << 18 | (in[1] & 0x3Fu) << 12 | (in[2] & 0x3Fu) << 6 |
                   (in[3] & 0x3Fu);
    }
}

}  // namespace

std::string EncodeCp932ByTable(std::string_view utf8,
                               std::vector<UnencodableCharacter>& unencodable) {
    using namespace byte_scan;
    const InverseTable& table = Inverse();
    unencodable.clear();
    // No character takes more bytes in CP932 than in UTF-8, nor does its "?".
    std::string bytes(utf8.size(), '\0');
    const char* const in = utf8.data();
    char* const out = bytes.data();
    const std::size_t size = utf8.size();
    std::size_t put = 0;
    std::size_t i = 0;
    while (i < size) {
        // A run of ASCII, line ends included, is the same in both: found eight bytes at a time
        // and copied whole, since the editor's text is encoded again on every change.
        std::size_t run = i;
        while (run + 8 <= size && (Load(in + run) & kHighBits) == 0) run += 8;
        while (run < size && static_cast<unsigned char>(in[run]) < 0x80) ++run;
        std::memcpy(out + put, in + i, run - i);
        put += run - i;
        i = run;
        if (i == size) break;
        const auto* const at = reinterpret_cast<const unsigned char*>(in + i);
        std::size_t length;
        std::uint32_t codePoint;
        // Nearly every character of a Japanese text takes three bytes, none of them bytes that
        // need the rules of the well-formed forms' edges (0xE0, 0xED): tested here directly.
        if (i + 3 <= size && at[0] >= 0xE1 && at[0] <= 0xEF && at[0] != 0xED &&
            (at[1] & 0xC0) == 0x80 && (at[2] & 0xC0) == 0x80) {
            length = 3;
            codePoint = CodePoint(at, 3);
        } else {
            length = Utf8CharacterLength(utf8.substr(i));
            codePoint = length == 0 ? 0 : CodePoint(at, length);
        }
        const std::uint16_t code = codePoint < 0x10000 ? table.codes[codePoint] : 0;
        if (code == 0) {
            unencodable.push_back({i, length == 0 ? 1 : length});
            out[put++] = '?';
            i += length == 0 ? 1 : length;
            continue;
        }
        if (code >= 0x100) out[put++] = static_cast<char>(code >> 8);
        out[put++] = static_cast<char>(code & 0xFF);
        i += length;
    }
    bytes.resize(put);
    return bytes;
}
