// One pass over a line's bytes: decoding, normalising and cutting at once. The bytes are taken
// a block at a time: sixteen with SSE2 where the compiler has it, eight in a word elsewhere.
#include "scenario/line_pass.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "scenario/byte_scan.h"
#include "scenario/cp932_table.h"
#include "scenario/cp932_utf8.h"
#include "scenario/grammar.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What takes a colon to a comma.
constexpr char kColonToComma = kAlsoSeparator - kFieldSeparator;

// In a block's masks a byte is marked by its bit (SSE2) or by the high bit of its byte (a word).
// Hard bytes are those the pass cannot copy: 0x80 and above, TAB, '"' and the line ends CR
// and LF; separators are ',' and ':'.
#if defined(__SSE2__)
struct WideBlock {
    static constexpr std::size_t kWidth = 16;
    using Mask = std::uint32_t;

    __m128i bytes;
    __m128i colons;

    explicit WideBlock(const char* p)
        : bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
          colons(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kAlsoSeparator))) {}
    Mask Hard() const {
        const __m128i tabs = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kTab));
        const __m128i quotes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kDoubleQuote));
        const __m128i crs = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'));
        const __m128i lfs = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
        const __m128i ends = _mm_or_si128(crs, lfs);
        return static_cast<Mask>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(bytes, ends), _mm_or_si128(tabs, quotes))));
    }
    Mask Separators() const {
        const __m128i commas = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kFieldSeparator));
        return static_cast<Mask>(_mm_movemask_epi8(_mm_or_si128(commas, colons)));
    }
    // Writes the block with its colons turned into commas.
    void Store(char* out) const {
        const __m128i normalised = _mm_sub_epi8(bytes, _mm_and_si128(colons, _mm_set1_epi8(kColonToComma)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), normalised);
    }
    static std::size_t Position(Mask mask) {
        return static_cast<std::size_t>(std::countr_zero(mask));
    }
    // The marks of the bytes before position.
    static Mask Before(std::size_t position) { return (Mask{1} << position) - 1; }
};
#endif

// Eight bytes in a word, on every compiler.
struct WordBlock {
    static constexpr std::size_t kWidth = 8;
    using Mask = std::uint64_t;

    std::uint64_t word;
    std::uint64_t colons;

    explicit WordBlock(const char* p)
        : word(byte_scan::Load(p)), colons(byte_scan::Equal(word, kAlsoSeparator)) {}
    Mask Hard() const {
        using namespace byte_scan;
        return (word & kHighBits) | Equal(word, kTab) | Equal(word, kDoubleQuote) |
               Equal(word, '\r') | Equal(word, '\n');
    }
    Mask Separators() const { return byte_scan::Equal(word, kFieldSeparator) | colons; }
    void Store(char* out) const {
        const std::uint64_t normalised =
            word - (colons >> 7) * static_cast<std::uint64_t>(kColonToComma);
        std::memcpy(out, &normalised, 8);
    }
    static std::size_t Position(Mask mask) { return byte_scan::FirstMarked(mask); }
    static Mask Before(std::size_t position) {
        return position == 0 ? 0 : ~Mask{0} >> (64 - 8 * position);
    }
};

template <typename Block>
LinePass OnePass(std::string_view rest, char* const out, std::size_t& length, LineFields& fields) {
    using Mask = typename Block::Mask;
    static const Utf8Tables& tables = Cp932Utf8Tables();
    const char* const in = rest.data();
    const std::size_t size = rest.size();
    // Kept in locals, so that they stay in registers.
    std::string_view* const indexed = fields.Indexed();
    std::size_t commas = 0;
    std::size_t fieldStart = 0;
    std::size_t put = 0;
    std::size_t i = 0;
    // Most lines are indented with TABs.
    while (i < size && in[i] == kTab) ++i;
    while (i < size) {
        const Block block(in + i);
        Mask hard = block.Hard();
        Mask separators = block.Separators();
        // The bytes after rest are none of the line's.
        const bool last = size - i < Block::kWidth;
        if (last) {
            hard &= Block::Before(size - i);
            if (hard == 0) return {LinePass::kNoEnd, size};
        }
        // The bytes before the first hard one are copied, as the whole block is.
        const std::size_t copied = hard == 0 ? Block::kWidth : Block::Position(hard);
        block.Store(out + put);
        for (separators &= Block::Before(copied); separators != 0; separators &= separators - 1) {
            const std::size_t comma = put + Block::Position(separators);
            if (commas < LineFields::kIndexedFields) {
                indexed[commas] = std::string_view(out + fieldStart, comma - fieldStart);
            }
            ++commas;
            fieldStart = comma + 1;
        }
        put += copied;
        i += copied;
        if (hard == 0) continue;
        auto lead = static_cast<unsigned char>(in[i]);
        if (lead < 0x80) {
            if (lead == '\r' || lead == '\n') break;
            ++i;  // a TAB or '"'
            continue;
        }
        // The characters up to the next byte below 0x80, one at a time.
        do {
            const Utf8Character* character;
            if (const std::uint8_t row = kCp932LeadRow[lead]) {
                // The byte after a lead byte at the end of rest is read too, none of rest's: that
                // lead byte's trail byte may be among the next bytes read.
                character = &tables.doubleByte[row - 1][static_cast<unsigned char>(in[i + 1])];
                if (character->length == 0 || i + 1 == size) return {LinePass::kBadByte, i};
                i += 2;
            } else {
                // 0x80, 0xA0 and 0xFD to 0xFF are no characters of their own.
                character = &tables.singleByte[lead];
                if (character->length == 0) return {LinePass::kBadByte, i};
                i += 1;
            }
            std::memcpy(out + put, character, 4);
            put += character->length;
        } while (i < size && (lead = static_cast<unsigned char>(in[i])) >= 0x80);
    }
    if (i == size) return {LinePass::kNoEnd, size};
    length = put;
    fields.EndCut(std::string_view(out, put), commas, fieldStart);
    return {LinePass::kLine, i};
}

#if defined(__SSE2__)
using Block = WideBlock;
#else
using Block = WordBlock;
#endif

}  // namespace

LinePass DecodeNormaliseCut(std::string_view rest, char* out, std::size_t& length,
                            LineFields& fields) {
    return OnePass<Block>(rest, out, length, fields);
}

LinePass DecodeNormaliseCutByWords(std::string_view rest, char* out, std::size_t& length,
                                   LineFields& fields) {
    return OnePass<WordBlock>(rest, out, length, fields);
}
