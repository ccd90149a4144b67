// The entries of the TradingPort section, kept flat in one byte stream.
#include "scenario/trading_port_list.h"

#include <cstring>

namespace {

// A length takes one byte below 128, and one more for every further seven bits.
const char* GetLength(const char* in, std::size_t& length) {
    length = 0;
    int shift = 0;
    while (true) {
        const auto byte = static_cast<unsigned char>(*in++);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return in;
        shift += 7;
    }
}

}  // namespace

std::string_view TradingPortList::Iterator::operator*() const {
    std::size_t length;
    const char* text = GetLength(at, length);
    return std::string_view(text, length);
}

TradingPortList::Iterator& TradingPortList::Iterator::operator++() {
    std::size_t length;
    at = GetLength(at, length) + length;
    return *this;
}

TradingPortList::TradingPortList(std::initializer_list<std::string_view> entries) {
    for (std::string_view entry : entries) push_back(entry);
}

TradingPortList::TradingPortList(const std::vector<std::string_view>& entries) {
    for (std::string_view entry : entries) push_back(entry);
}

void TradingPortList::push_back(std::string_view entry) {
    if (count % kMarkEvery == 0) marks.push_back(bytes.size());
    std::size_t length = entry.size();
    while (length >= 0x80) {
        bytes.push_back(static_cast<char>(0x80 | (length & 0x7F)));
        length >>= 7;
    }
    bytes.push_back(static_cast<char>(length));
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    ++count;
}

std::string_view TradingPortList::operator[](std::size_t index) const {
    Iterator at(bytes.data() + marks[index / kMarkEvery]);
    for (std::size_t skip = index % kMarkEvery; skip != 0; --skip) ++at;
    return *at;
}
