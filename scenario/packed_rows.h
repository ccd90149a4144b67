// What the tables that keep their rows packed have in common: rows by index, handed out as
// unpacked copies, one record a row, the texts in a store that copies of a table share.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "scenario/record_chunks.h"
#include "scenario/row_iterator.h"
#include "scenario/text_store.h"

// Table derives from PackedRows<Table, Row, Record> and has push_back(const Row&) and
// operator[](std::size_t) returning a Row.
template <typename Table, typename Row, typename Record>
class PackedRows {
public:
    using value_type = Row;
    using Iterator = RowIterator<Table, Row>;

    std::size_t size() const { return records.size(); }
    bool empty() const { return records.empty(); }
    void reserve(std::size_t count) { records.reserve(count); }
    void clear() { records.clear(); }
    // Drops the rows from index on, as if they had never been added; their texts stay in the
    // store.
    void DropFrom(std::size_t index) { records.Shrink(index); }
    Iterator begin() const { return Iterator(static_cast<const Table*>(this), 0); }
    Iterator end() const { return Iterator(static_cast<const Table*>(this), records.size()); }

protected:
    PackedRows() = default;
    // A table whose texts go into store, shared with other tables.
    explicit PackedRows(std::shared_ptr<TextStore> store) : texts(std::move(store)) {}

    // Adds each row, its texts copied; for the tables' constructors from rows.
    template <typename Rows>
    void AddAll(const Rows& rows) {
        for (const Row& row : rows) static_cast<Table*>(this)->push_back(row);
    }

    std::shared_ptr<TextStore> texts = std::make_shared<TextStore>();
    RecordChunks<Record> records;
};
