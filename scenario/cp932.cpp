// What every platform's CP932 conversion shares.
#include "scenario/cp932.h"

#include <cstdio>

namespace {

// Whether byte starts a double-byte character of CP932 (0x81 to 0x9F, 0xE0 to 0xFC).
bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

std::string DescribeBytes(std::string_view bytes, std::size_t offset) {
    std::string text;
    std::size_t count = 1;
    if (offset + 1 < bytes.size() && IsCp932LeadByte(static_cast<unsigned char>(bytes[offset]))) {
        count = 2;
    }
    for (std::size_t i = offset; i < offset + count && i < bytes.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bytes[i]));
        if (!text.empty()) text += ' ';
        text += hex;
    }
    return text;
}
