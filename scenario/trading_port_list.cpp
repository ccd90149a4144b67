// The entries of the TradingPort section, kept flat in one byte stream.
#include "scenario/trading_port_list.h"

#include <cstring>

#include "scenario/move_to_larger.h"
#include "scenario/packed_length.h"

// Keeps a list of texts as one byte stream, each entry its length followed by its bytes. Appending
// writes at the end and notes the offset of every 64th entry. Lookup by index starts from the
// nearest mark at or before the entry and steps over lengths, while an iterator walks the stream
// from entry to entry.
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
    // Noted before bytes grows, so the mark is where this entry's length starts.
    if (count % kMarkEvery == 0) marks.push_back(bytes.size());
    const std::size_t start = bytes.size();
    // A line of a hundred million entries makes the stream as large as the line.
    MakeRoom(bytes, LengthSize(entry.size()) + entry.size());
    bytes.resize(start + LengthSize(entry.size()));
    PutLength(entry.size(), bytes.data() + start);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    ++count;
}

void TradingPortList::DropFrom(std::size_t index) {
    if (index >= count) return;
    // EntryAt needs the marks and bytes still whole, so the offset is taken before anything
    // shrinks.
    bytes.resize(static_cast<std::size_t>(EntryAt(index) - bytes.data()));
    // Rounds up: 64 entries left keep 1 mark, 65 keep 2, none keep 0.
    marks.resize((index + kMarkEvery - 1) / kMarkEvery);
    count = index;
}

std::string_view TradingPortList::operator[](std::size_t index) const {
    return *Iterator(EntryAt(index));
}

const char* TradingPortList::EntryAt(std::size_t index) const {
    // Entry 130 starts from marks[2], entry 128, and skips 2.
    const char* at = bytes.data() + marks[index / kMarkEvery];
    for (std::size_t skip = index % kMarkEvery; skip != 0; --skip) {
        std::size_t length;
        at = GetLength(at, length) + length;
    }
    return at;
}
