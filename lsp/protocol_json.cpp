// The protocol's JSON of the server's answers and notifications.
#include "lsp/protocol_json.h"

namespace {

constexpr std::string_view kSource = "horomine";

}  // namespace

int SymbolKind(OutlineKind kind) {
    switch (kind) {
        case OutlineKind::kSection:
            return 3;  // Namespace
        case OutlineKind::kEvent:
            return 24;  // Event
        case OutlineKind::kKey:
            return 20;  // Key
        case OutlineKind::kRow:
            break;
    }
    return 19;  // Object
}

nlohmann::json Position(std::uint32_t line, std::uint32_t character) {
    return {{"line", line}, {"character", character}};
}

nlohmann::json RangeOf(const LineRange& range) {
    return {{"start", Position(range.start, 0)}, {"end", Position(range.end, range.endColumn)}};
}

nlohmann::json RangeOf(const IndexedField& field) {
    return {{"start", Position(field.line, field.start)}, {"end", Position(field.line, field.end)}};
}

nlohmann::json Symbol(const std::string& name, int kind, const LineRange& range) {
    return {{"name", name},
            {"kind", kind},
            {"range", RangeOf(range)},
            {"selectionRange", RangeOf(range)}};
}

nlohmann::json DiagnosticJson(const Diagnostic& diagnostic, const std::string& uri) {
    auto range = [](std::uint64_t line, std::uint32_t start, std::uint32_t end) {
        return nlohmann::json{{"start", {{"line", line}, {"character", start}}},
                              {"end", {{"line", line}, {"character", end}}}};
    };
    nlohmann::json json = {
        {"range", range(diagnostic.line, diagnostic.start, diagnostic.end)},
        {"severity", static_cast<int>(diagnostic.severity)},
        {"source", kSource},
        {"message", diagnostic.message},
    };
    if (diagnostic.code) json["code"] = *diagnostic.code;
    if (!diagnostic.codeName.empty()) json["code"] = diagnostic.codeName;
    if (!diagnostic.related.empty()) {
        nlohmann::json related = nlohmann::json::array();
        for (const RelatedPlace& place : diagnostic.related) {
            related.push_back(
                {{"location", {{"uri", uri}, {"range", range(place.line, place.start, place.end)}}},
                 {"message", place.message}});
        }
        json["relatedInformation"] = std::move(related);
    }
    return json;
}

std::string Markdown(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (std::string_view("\\`*_{}[]<>()#+-.!|~").find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

std::string MessageText(const nlohmann::json& message) {
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnswerText(const nlohmann::json& id, std::string_view result) {
    // The library writes the members in the order of their names, result last: its text is
    // put where the library writes a null result.
    std::string text = MessageText({{"jsonrpc", "2.0"}, {"id", id}, {"result", nullptr}});
    constexpr std::string_view kNull = "null}";
    text.resize(text.size() - kNull.size());
    text += result;
    text += '}';
    return text;
}
