// The lenient reader of table fields and the strict reader of StartYear.
#include "scenario/numbers.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

namespace {

constexpr std::int64_t kInt32Max = 2147483647;
constexpr double kInt32MinAsDouble = -2147483648.0;
constexpr double kInt32MaxAsDouble = 2147483647.0;

// Exponents beyond this are all alike: together with any digit count they still give a
// magnitude far outside the 32-bit range, and the sum cannot overflow.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// Digit accumulators stop growing here: well past the 32-bit range, and ten times it still fits.
constexpr std::uint64_t kMagnitudeCap = 100'000'000'000;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the digit's value in the given base (8 or 16), or -1 when c is no such digit.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

std::size_t SkipDecimalDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDecimalDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

// Reads the longest run of digits in the given base at the start of digits; out of range once
// the value passes the 32-bit signed maximum.
std::optional<std::int32_t> ReadRadixInteger(std::string_view digits, int base) {
    std::int64_t value = 0;
    for (char c : digits) {
        int digit = DigitValue(c, base);
        if (digit < 0) {
            break;
        }
        value = value * base + digit;
        if (value > kInt32Max) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

// Rounds to the nearest integer, halves to the even neighbour, without consulting the
// floating-point environment's rounding mode. |x| must stay well below 2^52.
double RoundHalfToEven(double x) {
    double lower = std::floor(x);
    double fraction = x - lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) {
        return lower + 1.0;
    }
    return lower;
}

// The parts of a decimal number found at the start of a text: [0, end) is the whole matched
// prefix; the digit ranges exclude sign, point and exponent marker.
struct DecimalPrefix {
    std::size_t end = 0;
    std::size_t intBegin = 0;
    std::size_t intEnd = 0;
    std::size_t fracBegin = 0;
    std::size_t fracEnd = 0;
    std::int64_t exponent = 0;  // saturated at +-kExponentCap
};

// Matches [+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)? at the start of text.
std::optional<DecimalPrefix> MatchDecimalPrefix(std::string_view text) {
    DecimalPrefix prefix;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    prefix.intBegin = pos;
    pos = SkipDecimalDigits(text, pos);
    prefix.intEnd = pos;
    prefix.fracBegin = prefix.fracEnd = pos;
    if (pos < text.size() && text[pos] == '.') {
        prefix.fracBegin = pos + 1;
        prefix.fracEnd = SkipDecimalDigits(text, prefix.fracBegin);
    }
    if (prefix.intBegin == prefix.intEnd && prefix.fracBegin == prefix.fracEnd) {
        return std::nullopt;
    }
    pos = prefix.fracEnd;
    prefix.end = pos;

    // An exponent marker counts only when at least one digit follows it ("1e+" reads as "1").
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t expPos = pos + 1;
        bool expNegative = false;
        if (expPos < text.size() && (text[expPos] == '+' || text[expPos] == '-')) {
            expNegative = text[expPos] == '-';
            ++expPos;
        }
        std::size_t expEnd = SkipDecimalDigits(text, expPos);
        if (expEnd > expPos) {
            std::int64_t exponent = 0;
            for (std::size_t i = expPos; i < expEnd; ++i) {
                exponent = exponent * 10 + (text[i] - '0');
                if (exponent >= kExponentCap) {
                    exponent = kExponentCap;
                    break;
                }
            }
            prefix.exponent = expNegative ? -exponent : exponent;
            prefix.end = expEnd;
        }
    }
    return prefix;
}

}  // namespace

// Spaces removed, then hexadecimal, octal or a decimal prefix. Kept out of line, so that the
// plain path in the header does not pay for this one's registers and frame.
#if defined(__GNUC__)
[[gnu::noinline]]
#endif
std::optional<std::int32_t>
ReadLenientNumberInFull(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (c != ' ') {
            compact += c;
        }
    }
    std::string_view s = compact;

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') {
            return ReadRadixInteger(s.substr(2), 16);
        }
        if (s[1] == 'O' || s[1] == 'o') {
            return ReadRadixInteger(s.substr(2), 8);
        }
    }

    std::optional<DecimalPrefix> prefix = MatchDecimalPrefix(s);
    if (!prefix) {
        return 0;
    }

    // Place the first significant digit: the value lies in [10^(scale-1), 10^scale). Deciding
    // the far ranges here means the library reader below never overflows or underflows.
    std::int64_t scale = 0;
    bool found = false;
    for (std::size_t i = prefix->intBegin; i < prefix->intEnd && !found; ++i) {
        if (s[i] != '0') {
            scale = static_cast<std::int64_t>(prefix->intEnd - i);
            found = true;
        }
    }
    for (std::size_t i = prefix->fracBegin; i < prefix->fracEnd && !found; ++i) {
        if (s[i] != '0') {
            scale = -static_cast<std::int64_t>(i - prefix->fracBegin);
            found = true;
        }
    }
    if (!found) {
        return 0;
    }
    scale += prefix->exponent;
    if (scale > 10) {
        return std::nullopt;  // at least 10^10
    }
    if (scale < 0) {
        return 0;  // below 0.1
    }

    // The library reader gets text that already matches the decimal pattern, minus a '+' sign
    // it would refuse.
    std::size_t first = s[0] == '+' ? 1 : 0;
    double value = 0.0;
    const char* end = s.data() + prefix->end;
    std::from_chars_result result =
        std::from_chars(s.data() + first, end, value, std::chars_format::general);
    if (result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;  // cannot happen for a magnitude between 0.1 and 10^10
    }

    double rounded = RoundHalfToEven(value);
    if (rounded < kInt32MinAsDouble || rounded > kInt32MaxAsDouble) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

StrictNumber ParseStrictInteger(std::string_view text) {
    constexpr StrictNumber kNotANumber{StrictNumberStatus::kNotANumber, 0};
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::size_t intBegin = pos;
    std::size_t intEnd = SkipDecimalDigits(text, pos);
    std::size_t fracBegin = intEnd;
    std::size_t fracEnd = intEnd;
    if (intEnd < text.size() && text[intEnd] == '.') {
        fracBegin = intEnd + 1;
        fracEnd = SkipDecimalDigits(text, fracBegin);
    }
    if (intBegin == intEnd && fracBegin == fracEnd) {
        return kNotANumber;
    }
    pos = fracEnd;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    if (pos != text.size()) {
        return kNotANumber;
    }

    // Any value past the cap is out of range whatever its parity or fraction.
    std::uint64_t magnitude = 0;
    for (std::size_t i = intBegin; i < intEnd; ++i) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (magnitude > kMagnitudeCap) {
            magnitude = kMagnitudeCap;
        }
    }

    // Round on the exact decimal fraction: its first digit decides, the rest only break a tie.
    if (fracBegin < fracEnd) {
        char firstDigit = text[fracBegin];
        bool restNonZero = false;
        for (std::size_t i = fracBegin + 1; i < fracEnd && !restNonZero; ++i) {
            restNonZero = text[i] != '0';
        }
        bool half = firstDigit == '5' && !restNonZero;
        if (firstDigit > '5' || (firstDigit == '5' && restNonZero) ||
            (half && magnitude % 2 == 1)) {
            ++magnitude;
        }
    }

    std::uint64_t limit = negative ? static_cast<std::uint64_t>(kInt32Max) + 1
                                   : static_cast<std::uint64_t>(kInt32Max);
    if (magnitude > limit) {
        return {StrictNumberStatus::kOutOfRange, 0};
    }
    std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return {StrictNumberStatus::kOk, static_cast<std::int32_t>(value)};
}
