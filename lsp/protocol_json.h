// The protocol's JSON of what the server answers and publishes: positions and ranges, symbols,
// diagnostics, hover texts, and whole answer messages.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lsp/diagnostics.h"
#include "lsp/document_index.h"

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
// The text of an answer to the request id whose result is already JSON text: the same bytes as
// MessageText of the answer made whole.
std::string AnswerText(const nlohmann::json& id, std::string_view result);
