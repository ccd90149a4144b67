// The entries of the TradingPort section, kept flat: one byte stream, not a view per entry.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

// The castle ids of the TradingPort section: fields 1 onward of each line, every "&+" removed,
// then trimmed; empty entries included. A line of a hundred million commas is a hundred million
// entries, so each entry is its length (one byte below 128) and its text in one stream of bytes:
// at most the size of the field and its comma, where a view would take sixteen bytes. Every
// 64th entry's place is noted, so that reading entry i skips at most 63 others.
class TradingPortList {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        explicit Iterator(const char* at) : at(at) {}
        std::string_view operator*() const;
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return at == other.at; }

    private:
        const char* at;
    };

    TradingPortList() = default;
    TradingPortList(std::initializer_list<std::string_view> entries);
    TradingPortList(const std::vector<std::string_view>& entries);

    // Copies the entry's text. Views of entries read before stay valid until the next call.
    void push_back(std::string_view entry);
    void emplace_back() { push_back({}); }
    // Drops the entries from index on, as if they had never been added.
    void DropFrom(std::size_t index);

    std::string_view operator[](std::size_t index) const;
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Iterator begin() const { return Iterator(bytes.data()); }
    Iterator end() const { return Iterator(bytes.data() + bytes.size()); }

private:
    static constexpr std::size_t kMarkEvery = 64;

    // Where entry index (below count) starts in bytes.
    const char* EntryAt(std::size_t index) const;

    // std::vector keeps its buffer when the list is moved, so views stay valid across a move.
    std::vector<char> bytes;
    std::vector<std::size_t> marks;  // the offset of entries 0, 64, 128, ...
    std::size_t count = 0;
};
