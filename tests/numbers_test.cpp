// Tests of the lenient field reader and the strict StartYear reader.
#include "scenario/numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Pins down two readers of numbers through tables of texts and results. ParseLenientNumber takes
// what number it can from the start of a text, and ParseStrictInteger refuses a text that is not
// wholly a plain decimal. Between the two tables, the lenient reader is also compared with
// ReadLenientNumberInFull, on chosen and on random texts. The readers part on the same input:
// "abc" is 0 for the lenient one and not a number for the strict one, and "2.5000000000000000001"
// is 2 for the first and 3 for the second.
struct LenientCase {
    const char* name;
    // A view carries its own length, so a row written with the sv suffix can hold a NUL and the
    // bytes after it.
    std::string_view text;
    // A text without a number at its start expects 0, not nullopt.
    std::optional<std::int32_t> expected;  // nullopt: out of range
};

// Spaces are dropped first, then the longest beginning that forms a number is read, so "1 e 3" is
// 1000 and "1e+" is 1. The range is checked after rounding: "2147483647.5" lies halfway, goes to
// the even 2147483648 and is out, while "-2147483648.5" goes to the even -2147483648 and stays in.
TEST(ParseLenientNumber, ReadsNotationsRoundsAndRejectsOutOfRange) {
    // Hexadecimal and octal values are not wrapped into negative ones: "&HFFFFFFFF" is out of
    // range, not -1. A marker without valid digits after it gives 0. An exponent too large for an
    // integer type still has to give 0 when the mantissa is 0.
    const LenientCase kCases[] = {
        // Decimal notations.
        {"plain integer", "1560", 1560},
        {"leading zeros", "000042", 42},
        {"plus sign", "+7", 7},
        {"minus sign", "-7", -7},
        {"negative zero", "-0", 0},
        {"fraction without integer part", ".5e1", 5},
        {"point without fraction", "3.", 3},
        {"exponent", "1.5e3", 1500},
        {"upper-case exponent with sign", "25E-1", 2},
        {"negative exponent to a half", "35e-1", 4},
        {"exponent marker without digits is text", "1e", 1},
        {"exponent sign without digits is text", "1e+", 1},
        {"second point ends the number", "1.2.3", 1},
        {"many digits read as the nearest double", "2.5000000000000000001", 2},
        {"long fraction far below one", "0.0000000000000000000000000000000000000001", 0},

        // Rounding, halves to even.
        {"half rounds down to even", "2.5", 2},
        {"half rounds up to even", "3.5", 4},
        {"below half", "1.4", 1},
        {"above half", "1.6", 2},
        {"zero point five", "0.5", 0},
        {"negative half to even", "-2.5", -2},
        {"negative half away to even", "-3.5", -4},
        {"negative below half", "-0.4", 0},

        // Limits of the 32-bit range.
        {"maximum", "2147483647", 2147483647},
        {"minimum", "-2147483648", -2147483648},
        {"one past the maximum", "2147483648", std::nullopt},
        {"one past the minimum", "-2147483649", std::nullopt},
        {"maximum plus a half rounds out of range", "2147483647.5", std::nullopt},
        {"maximum plus less than a half", "2147483647.4", 2147483647},
        {"minimum minus a half rounds to even", "-2147483648.5", -2147483648},
        {"minimum minus more than a half", "-2147483648.6", std::nullopt},
        {"maximum through an exponent", "2.147483647e9", 2147483647},
        {"huge exponent", "1e400", std::nullopt},
        {"negative huge exponent", "-1e400", std::nullopt},
        {"exponent beyond any integer type", "1e99999999999999999999", std::nullopt},
        {"tiny value", "1e-400", 0},
        {"exponent far below any integer type", "1e-99999999999999999999", 0},
        {"zero with huge exponent", "0e99999999999999999999", 0},
        {"exponent lifts a long fraction into range", "0.000000000000000000012e21", 12},

        // Spaces anywhere are ignored.
        {"space between digits", "1 2", 12},
        {"space after sign", "- 5", -5},
        {"surrounding spaces", "  42  ", 42},
        {"space inside exponent", "1 e 3", 1000},
        {"space inside hexadecimal", "&H 1F", 31},
        {"only spaces", "   ", 0},

        // Text after the number is ignored.
        {"letters after digits", "12abc", 12},
        {"multibyte text after digits", "12\xE5\x80\x8B", 12},
        {"nul byte ends the number",
         "7\0"
         "8"sv,
         7},
        {"tab ends the number", "1\t2", 1},

        // Hexadecimal and octal.
        {"hexadecimal", "&H1F", 31},
        {"lower-case hexadecimal marker and digits", "&hff", 255},
        {"hexadecimal without digits", "&H", 0},
        {"hexadecimal stops at a non-digit", "&H1G", 1},
        {"hexadecimal maximum", "&H7FFFFFFF", 2147483647},
        {"hexadecimal past the maximum", "&H80000000", std::nullopt},
        {"hexadecimal all ones", "&HFFFFFFFF", std::nullopt},
        {"hexadecimal with many leading zeros", "&H0000000000000000000000001F", 31},
        {"hexadecimal with sign is no digit", "&H-1", 0},
        {"octal", "&O17", 15},
        {"lower-case octal marker", "&o17", 15},
        {"octal stops at nine", "&o9", 0},
        {"octal maximum", "&O17777777777", 2147483647},
        {"octal past the maximum", "&O20000000000", std::nullopt},
        {"ampersand with another letter", "&B1", 0},

        // Texts that do not begin with a number.
        {"empty", "", 0},
        {"letters", "abc", 0},
        {"sign only", "-", 0},
        {"point only", ".", 0},
        {"sign and point", "+.", 0},
        {"exponent without mantissa", "e5", 0},
        {"infinity", "inf", 0},
        {"not a number", "nan", 0},
        {"C hexadecimal prefix", "0x10", 0},
        {"hexadecimal float", "0x1p4", 0},
        {"comma decimal separator", "2,5", 2},
        {"full-width digits", "\xEF\xBC\x91\xEF\xBC\x92", 0},
    };
    for (const LenientCase& c : kCases) {
        // Names the row in a failure message. EXPECT_EQ does not stop the loop, so one run shows
        // all the rows that fail.
        SCOPED_TRACE(c.name);
        // Compares optionals, so an out-of-range text passes only with an empty result; a 0 in its
        // place would fail.
        EXPECT_EQ(ParseLenientNumber(c.text), c.expected);
    }
}

// Checks only that the two readers agree and states no values of its own. A mistake common to both
// would pass here, so expected values belong in the table above.
TEST(ParseLenientNumber, ReadsPlainWholeNumbersAsTheFullReaderDoes) {
    // Nine digits always fit 32 bits and ten may not, hence 999999999 beside 1000000000, and
    // 2147483647 beside 2147483648. 4294967296 is two to the 32, which would turn into 0 if cut to
    // 32 bits. Leading zeros make a text long without making its value large.
    const std::string_view kTexts[] = {
        "0",           " 12 ",       "+0",         "-0",          "007",         "  -42",
        "9",           "999999999",  "1000000000", "2147483647",  "2147483648",  "-2147483648",
        "-2147483649", "4294967296", "9999999999", "09999999999", "00000000001", "12345678901",
        " 1 2",        "1-",         "--1",        "+-1",         "1a",          "- 1",
        "+",           "",           " ",          "1.0",         "1e1",         "&H10",
    };
    for (std::string_view text : kTexts) {
        // The brackets make an empty text and spaces at the ends visible in the failure message.
        EXPECT_EQ(ParseLenientNumber(text), ReadLenientNumberInFull(text)) << "[" << text << "]";
    }
    // Texts of the bytes that plain numbers are made of, and of a few that end them: among
    // them the neighbours of the signs and digits.
    std::mt19937 random(1560u);
    // Repeated bytes are drawn more often: of the 31, six are spaces and four are zeros. '*' and
    // ',' stand on either side of '+' in ASCII, '/' comes just before '0' and ':' just after '9',
    // so a digit or sign test that is off by one shows up.
    const std::string_view kBytes = "      ++--0000123456789.eEx*,/:";
    // Both bounds are inclusive, hence the minus one; without it the index could run past the last
    // byte.
    std::uniform_int_distribution<std::size_t> byte(0, kBytes.size() - 1);
    // Covers the empty text, and goes beyond the 11 characters of "-2147483648", so that spaces,
    // zeros or extra digits can be added to a number of full length.
    std::uniform_int_distribution<int> length(0, 14);
    // The generator's seed is fixed, so a failure comes back on the next run with the same
    // standard library. Another library may draw other texts, as the standard leaves the
    // distributions' method open.
    for (int sample = 0; sample < 20000; ++sample) {
        std::string text;
        // The length is drawn once, as the loop starts, and a new byte is drawn on each pass.
        for (int n = length(random); n > 0; --n) text += kBytes[byte(random)];
        EXPECT_EQ(ParseLenientNumber(text), ReadLenientNumberInFull(text)) << "[" << text << "]";
    }
}

// A row for the strict reader, which reports a status beside the value, so that a text that is no
// number can be told from one that is out of range.
struct StrictCase {
    const char* name;
    std::string_view text;
    StrictNumberStatus status;
    // 0 in the rows whose status is not kOk: the reader must not leave a partly read value there.
    std::int32_t value;
};

// Only ordinary spaces around the number are allowed. A space inside it, a tab, a full-width
// space, an exponent or a trailing NUL makes the whole text not a number.
TEST(ParseStrictInteger, AcceptsOnlyPlainDecimalsRoundedExactly) {
    constexpr StrictNumberStatus kOk = StrictNumberStatus::kOk;
    constexpr StrictNumberStatus kNaN = StrictNumberStatus::kNotANumber;
    constexpr StrictNumberStatus kRange = StrictNumberStatus::kOutOfRange;
    // Rounding has to look at all the digits: as a double, "2.5000000000000000001" would be
    // exactly 2.5 and round to 2, but the exact value is above the half and gives 3.
    // "18446744073709553176" is two to the 64 plus 1560, so a 64-bit total that wrapped around
    // would pass for the year 1560.
    const StrictCase kCases[] = {
        // Accepted forms.
        {"plain year", "1560", kOk, 1560},
        {"surrounding spaces", "  1560  ", kOk, 1560},
        {"plus sign", "+1560", kOk, 1560},
        {"minus sign", "-1560", kOk, -1560},
        {"leading zeros", "000000000000001560", kOk, 1560},
        {"point without fraction", "1560.", kOk, 1560},
        {"fraction without integer part", ".6", kOk, 1},
        {"zero", "0", kOk, 0},

        // Rounding on the exact decimal value, halves to even.
        {"half rounds down to even", "1560.5", kOk, 1560},
        {"half rounds up to even", "1561.5", kOk, 1562},
        {"two point five", "2.5", kOk, 2},
        {"half with trailing zeros", "2.50000", kOk, 2},
        {"just above half", "2.5000000000000000001", kOk, 3},
        {"just below half", "2.4999999999999999999", kOk, 2},
        {"above half", "1560.6", kOk, 1561},
        {"negative half to zero", "-0.5", kOk, 0},
        {"negative half to even", "-3.5", kOk, -4},
        {"negative above half", "-2.51", kOk, -3},

        // Limits of the 32-bit range.
        {"maximum", "2147483647", kOk, 2147483647},
        {"minimum", "-2147483648", kOk, -2147483648},
        {"one past the maximum", "2147483648", kRange, 0},
        {"one past the minimum", "-2147483649", kRange, 0},
        {"maximum plus a half rounds out of range", "2147483647.5", kRange, 0},
        {"maximum plus less than a half", "2147483647.4999999999", kOk, 2147483647},
        {"minimum minus a half rounds to even", "-2147483648.5", kOk, -2147483648},
        {"minimum minus more than a half", "-2147483648.50001", kRange, 0},
        {"twenty digits", "99999999999999999999", kRange, 0},
        {"two to the 64 plus 1560", "18446744073709553176", kRange, 0},
        {"far beyond any integer type", "123456789012345678901234567890.5", kRange, 0},

        // Anything else is not a number.
        {"empty", "", kNaN, 0},
        {"spaces only", "   ", kNaN, 0},
        {"sign only", "-", kNaN, 0},
        {"point only", ".", kNaN, 0},
        {"sign and point", "-.", kNaN, 0},
        {"letters", "abc", kNaN, 0},
        {"letters after digits", "1560a", kNaN, 0},
        {"space inside the number", "15 60", kNaN, 0},
        {"space after sign", "- 5", kNaN, 0},
        {"two signs", "+-5", kNaN, 0},
        {"second point", "1.2.3", kNaN, 0},
        {"exponent", "1e3", kNaN, 0},
        {"tab around the number", "\t1560", kNaN, 0},
        {"full-width space",
         "\xE3\x80\x80"
         "1560",
         kNaN, 0},
        {"nul byte after digits", "1560\0"sv, kNaN, 0},
        {"hexadecimal marker", "&H10", kNaN, 0},
        {"C hexadecimal prefix", "0x10", kNaN, 0},
        {"infinity", "inf", kNaN, 0},
        {"not a number", "nan", kNaN, 0},
        {"comma decimal separator", "1560,5", kNaN, 0},
    };
    for (const StrictCase& c : kCases) {
        SCOPED_TRACE(c.name);
        StrictNumber result = ParseStrictInteger(c.text);
        // Status and value are checked apart, so a wrong status does not hide a wrong value.
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.value, c.value);
    }
}

}  // namespace
