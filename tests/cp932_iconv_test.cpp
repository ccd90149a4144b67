// The project's own CP932 decoder against glibc iconv's "CP932", on every byte and byte pair.
#include <errno.h>
#include <iconv.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "scenario/cp932.h"

namespace {

// What iconv makes of bytes as one text: the UTF-8 text, or nothing when it refuses them.
std::optional<std::string> IconvDecode(iconv_t handle, std::string_view bytes) {
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    std::string out(16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    if (iconv(handle, &in, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::string Hex(std::string_view bytes) {
    std::string text;
    for (char c : bytes) text += DescribeBytes(std::string(1, c), 0) + " ";
    return text;
}

TEST(Cp932DecoderAgainstIconv, EveryByteAndBytePairDecodesAsIconvDecodesIt) {
    iconv_t handle = iconv_open("UTF-8", "CP932");
    ASSERT_NE(handle, reinterpret_cast<iconv_t>(-1));
    Cp932Decoder decoder;
    Cp932Encoder encoder;
    int characters = 0;
    const auto compare = [&](std::string_view bytes) {
        const std::optional<std::string> expected = IconvDecode(handle, bytes);
        std::string decoded;
        const std::optional<std::size_t> bad = decoder.Decode(bytes, decoded);
        if (expected.has_value() != !bad.has_value() || (expected && *expected != decoded)) {
            ADD_FAILURE() << "bytes " << Hex(bytes) << "decode to " << Hex(decoded)
                          << (bad ? "and fail" : "") << ", iconv: "
                          << (expected ? Hex(*expected) : "fails");
            return;
        }
        if (!expected) return;
        ++characters;
        // The other way: the character's code decodes to the same character again, so a
        // character that CP932 has twice is written with a code that reads back as itself.
        std::string encoded;
        std::string again;
        if (encoder.Encode(decoded, encoded) || decoder.Decode(encoded, again) || again != decoded) {
            ADD_FAILURE() << "bytes " << Hex(bytes) << "do not come back through the encoder";
        }
    };
    for (int first = 0; first < 256; ++first) {
        compare(std::string(1, static_cast<char>(first)));
        for (int second = 0; second < 256; ++second) {
            compare(std::string{static_cast<char>(first), static_cast<char>(second)});
        }
    }
    iconv_close(handle);
    // Every pair of single-byte characters counts too; the table has 9794 characters of its own.
    EXPECT_GT(characters, 9794);
}

TEST(Cp932DecoderAgainstIconv, FailureNamesTheFirstByteOfTheBadSequence) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::size_t offset;
    };
    const Case kCases[] = {
        {"lone 0x80 after ASCII", "abcdefghij\x80", 10},
        {"lead byte cut off by the end", "abcdefgh\x82\xA0\x82", 10},
        {"lead byte before ASCII that is no trail byte", "\x82\xA0\x81\x20", 2},
        {"0xFD after half-width katakana", "\xB1\xFD", 1},
    };
    Cp932Decoder decoder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(decoder.Decode(c.bytes, out), std::optional<std::size_t>(c.offset));
    }
}

}  // namespace
