// The protocol's JSON of what the server answers and publishes: positions and ranges, symbols,
// diagnostics, hover texts, the answers that can be large, and whole answer messages.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/document_index.h"
#include "lsp/message_framing.h"

// The protocol's completion item kind of an id.
inline constexpr int kCompletionReference = 18;

// The protocol's symbol kind of an outline node: Namespace, Event, Key or Object.
int SymbolKind(OutlineKind kind);

nlohmann::json Position(std::uint32_t line, std::uint32_t character);
// Whole lines, to the last one's end.
nlohmann::json RangeOf(const LineRange& range);
// The field's text that the reader compares.
nlohmann::json RangeOf(const IndexedField& field);
nlohmann::json Symbol(const std::string& name, int kind, const LineRange& range);
// A diagnostic of the document uri, whose related places are in it too.
nlohmann::json DiagnosticJson(const Diagnostic& diagnostic, const std::string& uri);

// Text that markdown shows as it is written.
std::string Markdown(std::string_view text);

// The text of a message: every string of it valid UTF-8, a character that is not replaced by
// U+FFFD.
std::string MessageText(const nlohmann::json& message);
// Writes the answer to the request id whose result writeResult writes as JSON text: the same
// bytes as MessageText of the answer made whole.
void WriteAnswer(const nlohmann::json& id, const TextWriter& writeResult, const TextPieces& write);
// The bytes WriteAnswer writes besides the result's.
std::size_t AnswerFrameSize(const nlohmann::json& id);

// The answers that can be large, each as the library's tree and as the text that MessageText
// makes of that tree, written directly and handed to write in pieces of about a MiB.
//
// The outline of index: the protocol's DocumentSymbol of each top-level node, with its children.
nlohmann::json OutlineJson(const DocumentIndex& index);
// The same as text, made to be written more than once: counted, then sent. Its names, where the
// library spends most of the time of the text, are quoted once, as it is made; index must
// outlive it.
class OutlineText {
public:
    explicit OutlineText(const DocumentIndex& index);
    void Write(const TextPieces& write) const;
    // The size of what Write writes, counted without writing it.
    std::size_t Size() const;

private:
    template <typename Out>
    void WriteTo(Out& out) const;

    const DocumentIndex& index;
    std::string names;              // each node's name, quoted, in the order of the nodes
    std::vector<std::size_t> ends;  // where each node's name ends in names
};
// The completion list of the ids that the rows of table define in index, each id once.
nlohmann::json CompletionJson(const DocumentIndex& index, IdTable table);
void WriteCompletionJson(const DocumentIndex& index, IdTable table, const TextPieces& write);
// The places of fields in the document uri.
nlohmann::json LocationsJson(std::string_view uri, std::span<const IndexedField* const> fields);
void WriteLocationsJson(std::string_view uri, std::span<const IndexedField* const> fields,
                        const TextPieces& write);
