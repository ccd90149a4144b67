// Parsing message bodies: the JSON library's parser, with the long strings (a document's whole
// text) taken out beforehand.
#include "lsp/message_json.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenario/text.h"

namespace {

using Json = nlohmann::json;

// The library's parser takes every byte of a text one by one, at many times the time of the
// check itself; a string at least this long is decoded here instead, and its place in the body
// left as an empty string. Its bytes are taken as they are: a byte that is no UTF-8 is not
// refused here but taken by the check as the sign of a file opened in another encoding.
constexpr std::size_t kLongString = 1024;

// U+FFFD as the JSON escape written over a lone surrogate's, which is as long.
constexpr std::string_view kEscapedReplacement = "\\ufffd";

// The string values of a body in text order, those that are long decoded.
struct LongStrings {
    std::string body;  // the body with each long string left empty
    std::vector<std::pair<std::size_t, std::string>> strings;  // value number, decoded text
    bool valid = true;
    bool tooDeep = false;  // then not valid either
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadHex4(const char*& p, const char* end, std::uint32_t& value) {
    if (end - p < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexDigit(*p++);
        if (digit < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(std::uint32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }

enum class Escape {
    kMalformed,      // JSON has no such escape
    kDecoded,        // a character, or a surrogate pair of two escapes
    kLoneSurrogate,  // the escape of half a surrogate pair without its other half: U+FFFD
};

// Decodes one escape after its backslash. A high surrogate takes the escape after it only where
// that is its low surrogate; anything else after it is an escape of its own.
Escape DecodeEscape(const char*& p, const char* end, std::string& out) {
    if (p == end) return Escape::kMalformed;
    const char c = *p++;
    switch (c) {
        case '"':
            out += '"';
            return Escape::kDecoded;
        case '\\':
            out += '\\';
            return Escape::kDecoded;
        case '/':
            out += '/';
            return Escape::kDecoded;
        case 'b':
            out += '\b';
            return Escape::kDecoded;
        case 'f':
            out += '\f';
            return Escape::kDecoded;
        case 'n':
            out += '\n';
            return Escape::kDecoded;
        case 'r':
            out += '\r';
            return Escape::kDecoded;
        case 't':
            out += '\t';
            return Escape::kDecoded;
        case 'u':
            break;
        default:
            return Escape::kMalformed;
    }
    std::uint32_t code = 0;
    if (!ReadHex4(p, end, code)) return Escape::kMalformed;
    if (IsHighSurrogate(code) && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
        const char* next = p + 2;
        std::uint32_t low = 0;
        if (ReadHex4(next, end, low) && IsLowSurrogate(low)) {
            p = next;
            AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
            return Escape::kDecoded;
        }
    }
    if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
        out += kReplacementCharacter;
        return Escape::kLoneSurrogate;
    }
    AppendUtf8(out, code);
    return Escape::kDecoded;
}

// The first c in [begin, stop), or stop.
const char* Find(const char* begin, const char* stop, char c) {
    const void* found = std::memchr(begin, c, static_cast<std::size_t>(stop - begin));
    return found == nullptr ? stop : static_cast<const char*>(found);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Follows the nesting of arrays and objects through text outside the strings; false where it
// goes deeper than the limit. A bracket that closes nothing is left to the parser to refuse.
bool FollowNesting(const char* begin, const char* end, std::size_t& depth) {
    for (const char* p = begin; p != end; ++p) {
        if (*p == '[' || *p == '{') {
            if (++depth > kMaxMessageDepth) return false;
        } else if ((*p == ']' || *p == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

LongStrings TakeLongStrings(std::string_view body) {
    LongStrings result;
    const char* p = body.data();
    const char* end = p + body.size();
    std::size_t values = 0;
    std::size_t depth = 0;
    // Where the lone surrogate escapes of the string at hand start, counted from its quote.
    std::vector<std::size_t> loneSurrogates;
    while (p != end) {
        const char* quote = Find(p, end, '"');
        if (!FollowNesting(p, quote, depth)) {
            result.valid = false;
            result.tooDeep = true;
            return result;
        }
        result.body.append(p, quote);
        if (quote == end) break;
        // The string decoded up to its closing quote, the first that no backslash escapes.
        const char* at = quote + 1;
        const char* nextQuote = Find(at, end, '"');
        const char* nextBackslash = Find(at, nextQuote, '\\');
        std::string text;
        text.reserve(static_cast<std::size_t>(nextQuote - at));
        loneSurrogates.clear();
        while (nextBackslash != nextQuote) {
            text.append(at, nextBackslash);
            at = nextBackslash + 1;
            const Escape escape = DecodeEscape(at, end, text);
            if (escape == Escape::kMalformed) {
                result.valid = false;
                return result;
            }
            if (escape == Escape::kLoneSurrogate) {
                loneSurrogates.push_back(static_cast<std::size_t>(nextBackslash - quote));
            }
            if (at > nextQuote) nextQuote = Find(at, end, '"');
            nextBackslash = Find(at, nextQuote, '\\');
        }
        if (nextQuote == end) {
            // Cut short: the parser says so.
            result.body.append(quote, end);
            break;
        }
        text.append(at, nextQuote);
        const char* after = nextQuote + 1;
        while (after != end && IsSpace(*after)) ++after;
        const bool key = after != end && *after == ':';
        if (key || nextQuote - quote - 1 < static_cast<std::ptrdiff_t>(kLongString)) {
            // The library refuses a lone surrogate: it gets the escape of U+FFFD in its place,
            // which is as long.
            const std::size_t start = result.body.size();
            result.body.append(quote, nextQuote + 1);
            for (std::size_t offset : loneSurrogates) {
                result.body.replace(start + offset, kEscapedReplacement.size(),
                                    kEscapedReplacement);
            }
            if (!key) ++values;
        } else {
            result.strings.emplace_back(values++, std::move(text));
            result.body += "\"\"";
        }
        p = nextQuote + 1;
    }
    return result;
}

// The body with each byte that is no part of a well-formed UTF-8 character replaced by U+FFFD;
// the bytes of JSON's own syntax are ASCII and stay where they are.
std::string WithReplacementCharacters(std::string_view body) {
    std::string replaced;
    replaced.reserve(body.size());
    while (!body.empty()) {
        const std::size_t length = Utf8CharacterLength(body);
        if (length == 0) {
            replaced += kReplacementCharacter;
            body.remove_prefix(1);
        } else {
            replaced.append(body.substr(0, length));
            body.remove_prefix(length);
        }
    }
    return replaced;
}

bool IsWellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8CharacterLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

// The body's value; a discarded one where it is no JSON text, with tooDeep set where it nests
// deeper than the limit.
Json ParseBody(std::string_view body, bool& tooDeep) {
    LongStrings taken = TakeLongStrings(body);
    tooDeep = taken.tooDeep;
    if (!taken.valid) return Json(Json::value_t::discarded);
    std::size_t values = 0;
    std::size_t next = 0;
    // The parser calls back each value as it is read, in text order; a long string's place gets
    // its text.
    auto putBack = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::value && parsed.is_string()) {
            if (next < taken.strings.size() && taken.strings[next].first == values) {
                parsed = std::move(taken.strings[next++].second);
            }
            ++values;
        }
        return true;
    };
    return Json::parse(taken.body, putBack, false);
}

}  // namespace

MessageJson ParseMessage(std::string_view body) {
    bool tooDeep = false;
    MessageJson parsed{ParseBody(body, tooDeep), {}};
    // A text that the editor could not decode may come with its bytes as they were, which JSON
    // does not allow: they are taken as U+FFFD, the editor's own sign of such a text, which the
    // check then reports as a file opened in another encoding.
    if (parsed.value.is_discarded() && !tooDeep && !IsWellFormedUtf8(body)) {
        parsed.value = ParseBody(WithReplacementCharacters(body), tooDeep);
    }
    if (tooDeep) {
        parsed.fault = "メッセージの配列とオブジェクトの入れ子が深すぎます（上限は " +
                       std::to_string(kMaxMessageDepth) + " 段）。";
    } else if (parsed.value.is_discarded()) {
        parsed.fault = "メッセージが UTF-8 の JSON として読めません。";
    }
    return parsed;
}
