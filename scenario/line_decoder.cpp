// Turns the bytes of a line into its normalised text.
#include "scenario/line_decoder.h"

#include <cstring>
#include <optional>

#include "scenario/byte_scan.h"
#include "scenario/check_error.h"

namespace {

// Writes line with its TABs and double quotes deleted and every ":" turned into "," to out and
// returns the length written. With kAsciiOnly a byte of 0x80 or above stops it (nullopt, out
// partly written): a line of ASCII bytes is its own UTF-8 text and is normalised straight from
// the bytes read into another buffer. Without, out is line's own first byte: decoded text is
// normalised in place, where it only ever moves down. Eight bytes at a time: a word without any
// byte to change is kept whole.
template <bool kAsciiOnly>
std::optional<std::size_t> Normalise(std::string_view line, char* out) {
    using namespace byte_scan;
    const char* const in = line.data();
    constexpr std::uint64_t stopBits = kAsciiOnly ? kHighBits : 0;
    std::size_t kept = 0;
    const auto put = [&](char c) {
        if (kAsciiOnly && static_cast<unsigned char>(c) >= 0x80) return false;
        if (c != '\t' && c != '"') out[kept++] = c == ':' ? ',' : c;
        return true;
    };
    // Most lines are indented with TABs, which would send the first word down the byte loop.
    std::size_t i = 0;
    while (i < line.size() && in[i] == '\t') ++i;
    for (; i + 8 <= line.size(); i += 8) {
        const std::uint64_t word = Load(in + i);
        if (((word & stopBits) | Equal(word, '\t') | Equal(word, '"') | Equal(word, ':')) == 0) {
            // In place, through a local, as the two words may overlap, and only once a byte
            // has been deleted before.
            if (kAsciiOnly || kept != i) {
                char raw[8];
                std::memcpy(raw, in + i, 8);
                std::memcpy(out + kept, raw, 8);
            }
            kept += 8;
            continue;
        }
        for (const std::size_t end = i + 8; i < end; ++i) {
            if (!put(in[i])) return std::nullopt;
        }
        i -= 8;
    }
    for (; i < line.size(); ++i) {
        if (!put(in[i])) return std::nullopt;
    }
    return kept;
}

}  // namespace

std::string_view LineDecoder::Decode(std::string_view bytes, std::uint64_t number) {
    std::string& text = buffers[current];
    // A buffer that a long line left behind is let go once the lines are short again.
    if (text.capacity() > kLongLine && text.capacity() / 4 > bytes.size()) {
        std::string().swap(text);
    }
    // The buffer is only made larger here, so it is filled once.
    if (text.size() < bytes.size()) text.resize(bytes.size());
    if (std::optional<std::size_t> length = Normalise<true>(bytes, text.data())) {
        return std::string_view(text.data(), *length);
    }
    // TAB, '"' and ':' are never part of a double-byte character, but a lead byte before one of
    // them is no character: decode first, then normalise.
    if (std::optional<std::size_t> bad = decoder.Decode(bytes, text)) {
        FailAtLine(number, "Shift_JIS（CP932）として読めないバイト列があります（" +
                               std::to_string(*bad + 1) + "バイト目：" +
                               DescribeBytes(bytes, *bad) + "）。");
    }
    text.resize(*Normalise<false>(text, text.data()));
    return text;
}
