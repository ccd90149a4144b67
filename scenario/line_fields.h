// The fields of a normalised line, cut at every ",".
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "scenario/grammar.h"

// The fields of a line: the text cut at every "," into fields 0 to n-1, kept exactly as cut
// (views into the text). The first kIndexedFields fields and the last are kept at hand and the
// others found by a walk, so a line of millions of fields costs no memory per field.
class LineFields {
public:
    static constexpr std::size_t kIndexedFields = 21;

    void Assign(std::string_view lineText);
    // The same for a pass that writes the text and finds its commas as it goes: it sets
    // Indexed()[k] to the field before the text's comma k, for each k below kIndexedFields, then
    // calls EndCut with the count of all the commas and where the last field starts.
    std::string_view* Indexed() { return indexed.data(); }
    void EndCut(std::string_view lineText, std::size_t commas, std::size_t lastStart) {
        text = lineText;
        last = lineText.substr(lastStart);
        if (commas < kIndexedFields) indexed[commas] = last;
        count = commas + 1;
    }
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t index) const {
        if (index < kIndexedFields) return indexed[index];
        if (index + 1 == count) return last;
        return FindField(index);
    }
    std::string_view back() const { return last; }

    // Calls visit with every field from index first to the last, in order.
    template <typename Visit>
    void ForEachFrom(std::size_t first, Visit visit) const {
        std::size_t index = 0;
        std::size_t start = 0;
        while (true) {
            std::size_t comma = text.find(kFieldSeparator, start);
            if (index >= first) visit(text.substr(start, comma - start));
            if (comma == std::string_view::npos) return;
            start = comma + 1;
            ++index;
        }
    }

private:
    // A field past the indexed ones and before the last, found by a walk.
    std::string_view FindField(std::size_t index) const;

    std::string_view text;
    std::array<std::string_view, kIndexedFields> indexed;
    std::string_view last;
    std::size_t count = 0;
};
