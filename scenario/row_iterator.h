// An iterator over a table that hands out unpacked copies of its rows by index.
#pragma once

#include <cstddef>
#include <iterator>

// Table has operator[](std::size_t) returning a Row by value; a range-for over the table binds
// each copy to the loop's reference.
template <typename Table, typename Row>
class RowIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Row;

    RowIterator(const Table* table, std::size_t index) : table(table), index(index) {}
    Row operator*() const { return (*table)[index]; }
    RowIterator& operator++() {
        ++index;
        return *this;
    }
    bool operator==(const RowIterator& other) const { return index == other.index; }

private:
    const Table* table;
    std::size_t index;
};
