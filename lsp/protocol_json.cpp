// The protocol's JSON of the server's answers and notifications.
#include "lsp/protocol_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;
// The library's own writer of JSON text, which its dump uses.
using Serializer = nlohmann::detail::serializer<Json>;

constexpr std::string_view kSource = "horomine";

// Sections and events hold their nodes; rows and keys hold none, and have no children member.
bool HoldsChildren(const OutlineNode& node) {
    return node.kind != OutlineKind::kRow && node.kind != OutlineKind::kKey;
}

// A member's name as the library writes it, with its colon.
std::string Key(std::string_view name) {
    return Json(name).dump(-1, ' ', false, Json::error_handler_t::replace) + ":";
}

// A text between values, as the library writes it: short, so that it is copied in one move of a
// fixed size.
struct Punctuation {
    static constexpr std::size_t kRoom = 48;

    explicit Punctuation(std::string_view text) : size(text.size()) {
        if (text.size() > kRoom) throw std::logic_error("a punctuation longer than its room");
        std::memcpy(bytes.data(), text.data(), text.size());
    }

    std::array<char, kRoom> bytes{};
    std::size_t size;
};

// The library builds a tree of a great many small values, writes it and frees it at many times
// the time of writing its text: the large answers are written as text, as MessageText writes the
// same values in a tree. Every string is quoted by the library's serializer, the one its dump
// uses, with MessageText's settings; the punctuation between the values and the whole numbers
// are written here as the library writes them.
class JsonText {
public:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    explicit JsonText(const TextPieces& write)
        : write(write),
          buffer(std::make_shared<Buffer>()),
          serializer(buffer, ' ', Json::error_handler_t::replace) {}
    JsonText(const JsonText&) = delete;
    JsonText& operator=(const JsonText&) = delete;

    // Made inline, as a call would cost as much as the copy.
#if defined(__GNUC__)
    [[gnu::always_inline]]
#endif
    void Put(const Punctuation& punctuation) {
        // Bytes past its size are written over by what comes next.
        buffer->Room(Punctuation::kRoom);
        std::memcpy(buffer->end, punctuation.bytes.data(), Punctuation::kRoom);
        buffer->end += punctuation.size;
    }
    void Put(std::string_view text) { buffer->write_characters(text.data(), text.size()); }
    // The string of value, and of before and value one after the other.
    void String(std::string_view value) { String({}, value); }
    void String(std::string_view before, std::string_view value) {
        // One value of the library's, whose storage the strings reuse.
        std::string& text = string.get_ref<std::string&>();
        text.assign(before);
        text += value;
        Dump(string);
    }
    void Number(std::uint64_t value) {
        // The library writes a whole number as its decimal digits, as to_chars does; its own
        // writer is reached through a value of its own and a call through its output.
        buffer->Room(kMaxDigits);
        buffer->end = std::to_chars(buffer->end, buffer->end + kMaxDigits, value).ptr;
    }
    // Where the text written next starts, for Repeat.
    std::size_t Mark() const { return buffer->Size(); }
    // Writes again what was written from one mark to another, with no piece handed on since.
    void Repeat(std::size_t from, std::size_t to) {
        buffer->Room(to - from);
        std::memcpy(buffer->end, buffer->bytes.get() + from, to - from);
        buffer->end += to - from;
    }
    // Hands the text on once it is a piece's worth; called between the values of a list.
    void Piece() {
        if (buffer->Size() >= kPieceBytes) Flush();
    }
    // Hands on the rest; called once the text is complete.
    void Flush() {
        if (buffer->Size() != 0) write(std::string_view(buffer->bytes.get(), buffer->Size()));
        buffer->end = buffer->bytes.get();
    }

private:
    // What the serializer writes into, as the punctuation is written: a piece and room for the
    // value that ends it, growing only for a value longer than that.
    struct Buffer final : nlohmann::detail::output_adapter_protocol<char> {
        // Not filled first: a short answer touches only the bytes it writes.
        std::size_t capacity = 2 * kPieceBytes;
        std::unique_ptr<char[]> bytes{new char[capacity]};
        char* end = bytes.get();
        char* limit = bytes.get() + capacity;

        void write_character(char c) override {
            Room(1);
            *end++ = c;
        }
        void write_characters(const char* s, std::size_t length) override {
            Room(length);
            std::memcpy(end, s, length);
            end += length;
        }
        std::size_t Size() const { return static_cast<std::size_t>(end - bytes.get()); }
        void Room(std::size_t length) {
            if (static_cast<std::size_t>(limit - end) < length) Grow(length);
        }
        // Apart, so that the writes stay small enough to be made inline.
#if defined(__GNUC__)
        [[gnu::noinline]]
#endif
        void Grow(std::size_t length) {
            const std::size_t size = Size();
            capacity = std::max(2 * capacity, size + length);
            std::unique_ptr<char[]> grown(new char[capacity]);
            std::memcpy(grown.get(), bytes.get(), size);
            bytes = std::move(grown);
            end = bytes.get() + size;
            limit = bytes.get() + capacity;
        }
    };

    void Dump(const Json& value) { serializer.dump(value, false, false, 0); }

    static constexpr std::size_t kMaxDigits = 20;

    const TextPieces& write;
    std::shared_ptr<Buffer> buffer;
    Json string = std::string();
    Serializer serializer;
};

// The punctuation of a range between its four numbers, as the library orders the members: the
// end's character and line, then the start's; where is what comes before the range, its key.
struct RangeText {
    explicit RangeText(std::string_view where)
        : endCharacter(std::string(where) + "{" + Key("end") + "{" + Key("character")) {}

    void Write(JsonText& out, std::uint32_t startLine, std::uint32_t startCharacter,
               std::uint32_t endLine, std::uint32_t endCharacter) const {
        out.Put(this->endCharacter);
        out.Number(endCharacter);
        out.Put(line);
        out.Number(endLine);
        out.Put(this->startCharacter);
        out.Number(startCharacter);
        out.Put(line);
        out.Number(startLine);
    }

    Punctuation endCharacter;
    Punctuation line{"," + Key("line")};
    Punctuation startCharacter{"}," + Key("start") + "{" + Key("character")};
};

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

namespace {

// The text of an answer up to its result: the library writes the members in the order of their
// names, result last, so its text is put where the library writes a null result.
std::string AnswerHead(const nlohmann::json& id) {
    std::string head = MessageText({{"jsonrpc", "2.0"}, {"id", id}, {"result", nullptr}});
    constexpr std::string_view kNull = "null}";
    head.resize(head.size() - kNull.size());
    return head;
}

}  // namespace

void WriteAnswer(const nlohmann::json& id, const TextWriter& writeResult, const TextPieces& write) {
    write(AnswerHead(id));
    writeResult(write);
    write("}");
}

std::size_t AnswerFrameSize(const nlohmann::json& id) { return AnswerHead(id).size() + 1; }

nlohmann::json OutlineJson(const DocumentIndex& index) {
    const std::vector<OutlineNode>& nodes = index.OutlineNodes();
    // The nodes' children are made before the nodes that hold them, deepest first.
    std::vector<Json> made(nodes.size());
    for (std::size_t number = nodes.size(); number-- > 0;) {
        const OutlineNode& node = nodes[number];
        Json symbol = Symbol(std::string(index.Name(node)), SymbolKind(node.kind), node.range);
        if (HoldsChildren(node)) {
            Json children = Json::array();
            for (std::uint32_t child : node.children) children.push_back(std::move(made[child]));
            symbol["children"] = std::move(children);
        }
        made[number] = std::move(symbol);
    }
    Json symbols = Json::array();
    for (std::uint32_t root : index.OutlineRoots()) symbols.push_back(std::move(made[root]));
    return symbols;
}

OutlineText::OutlineText(const DocumentIndex& index) : index(index) {
    Serializer serializer(nlohmann::detail::output_adapter<char, std::string>(names), ' ',
                          Json::error_handler_t::replace);
    Json name = std::string();
    ends.reserve(index.OutlineNodes().size());
    for (const OutlineNode& node : index.OutlineNodes()) {
        name.get_ref<std::string&>().assign(index.Name(node));
        serializer.dump(name, false, false, 0);
        ends.push_back(names.size());
    }
}

// What OutlineText::Size writes into: the bytes counted, not kept.
class CountedText {
public:
    void Put(const Punctuation& punctuation) { size += punctuation.size; }
    void Put(std::string_view text) { size += text.size(); }
    void Number(std::uint64_t value) {
        std::array<char, 20> digits;
        size += static_cast<std::size_t>(
            std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr -
            digits.data());
    }
    std::size_t Mark() const { return size; }
    void Repeat(std::size_t from, std::size_t to) { size += to - from; }
    void Piece() {}
    void Flush() {}
    std::size_t Size() const { return size; }

private:
    std::size_t size = 0;
};

void OutlineText::Write(const TextPieces& write) const {
    JsonText out(write);
    WriteTo(out);
}

std::size_t OutlineText::Size() const {
    CountedText out;
    WriteTo(out);
    return out.Size();
}

template <typename Out>
void OutlineText::WriteTo(Out& out) const {
    const std::vector<OutlineNode>& nodes = index.OutlineNodes();
    // A range's text as RangeText writes it, with the start's character, always 0, written once.
    const std::string rangeKey = "," + Key("range");
    const Punctuation rangeEnd(rangeKey + "{" + Key("end") + "{" + Key("character"));
    const Punctuation line("," + Key("line"));
    const Punctuation lineStart("}," + Key("start") + "{" + Key("character") + MessageText(0) +
                                "," + Key("line"));
    const std::string rangeClose = "}}";
    const Punctuation selection(rangeClose + "," + Key("selectionRange"));
    // The kind of each kind of node, and the name's key after it.
    std::vector<Punctuation> kindName;
    for (OutlineKind kind :
         {OutlineKind::kSection, OutlineKind::kEvent, OutlineKind::kKey, OutlineKind::kRow}) {
        kindName.emplace_back(Key("kind") + MessageText(SymbolKind(kind)) + "," + Key("name"));
    }
    const Punctuation open("{"), next(",{"), children(Key("children") + "[");
    const Punctuation childrenEnd("],"), symbolEnd("}");
    // A symbol's members after its children, which the library writes first.
    const auto members = [&](std::uint32_t number) {
        const OutlineNode& node = nodes[number];
        out.Put(kindName[static_cast<std::size_t>(node.kind)]);
        const std::size_t start = number == 0 ? 0 : ends[number - 1];
        out.Put(std::string_view(names).substr(start, ends[number] - start));
        const std::size_t from = out.Mark() + rangeKey.size();
        out.Put(rangeEnd);
        out.Number(node.range.endColumn);
        out.Put(line);
        out.Number(node.range.end);
        out.Put(lineStart);
        out.Number(node.range.start);
        // The selection is the same range, written again.
        const std::size_t to = out.Mark() + rangeClose.size();
        out.Put(selection);
        out.Repeat(from, to);
        out.Put(symbolEnd);
    };
    // The lists being written, each with the node that holds it (none for the top level) and
    // the number of its nodes written so far: the outline is written without recursion.
    struct List {
        std::uint32_t holder;
        const std::vector<std::uint32_t>* nodes;
        std::size_t written;
    };
    std::vector<List> lists = {{OutlineNode::kNoParent, &index.OutlineRoots(), 0}};
    out.Put("[");
    while (!lists.empty()) {
        List& list = lists.back();
        if (list.written == list.nodes->size()) {
            const std::uint32_t holder = list.holder;
            lists.pop_back();
            if (holder != OutlineNode::kNoParent) {
                out.Put(childrenEnd);
                members(holder);
            }
            continue;
        }
        out.Put(list.written == 0 ? open : next);
        const std::uint32_t number = (*list.nodes)[list.written++];
        if (HoldsChildren(nodes[number])) {
            out.Put(children);
            lists.push_back({number, &nodes[number].children, 0});
        } else {
            members(number);
        }
        out.Piece();
    }
    out.Put("]");
    out.Flush();
}

nlohmann::json CompletionJson(const DocumentIndex& index, IdTable table) {
    Json items = Json::array();
    for (const IdDefinition& definition : index.AllDefinitions()) {
        // An id defined twice is offered once.
        if (definition.table != table || definition.repeated) continue;
        const std::string name(index.Text(definition.name));
        items.push_back({{"label", index.Text(definition.shown)},
                         {"kind", kCompletionReference},
                         {"detail", name},
                         {"labelDetails", {{"detail", " " + name}}}});
    }
    return {{"isIncomplete", false}, {"items", std::move(items)}};
}

void WriteCompletionJson(const DocumentIndex& index, IdTable table, const TextPieces& write) {
    const std::string head = "{" + Key("isIncomplete") + MessageText(false) + "," + Key("items") +
                             "[";
    const Punctuation firstDetail("{" + Key("detail"));
    const Punctuation detail(",{" + Key("detail"));
    const Punctuation label(
        "," + Key("kind") + MessageText(kCompletionReference) + "," + Key("label"));
    const Punctuation labelDetail("," + Key("labelDetails") + "{" + Key("detail"));
    const Punctuation itemEnd("}}");
    JsonText out(write);
    out.Put(head);
    bool first = true;
    for (const IdDefinition& definition : index.AllDefinitions()) {
        if (definition.table != table || definition.repeated) continue;
        out.Put(first ? firstDetail : detail);
        first = false;
        out.String(index.Text(definition.name));
        out.Put(label);
        out.String(index.Text(definition.shown));
        out.Put(labelDetail);
        out.String(" ", index.Text(definition.name));
        out.Put(itemEnd);
        out.Piece();
    }
    out.Put("]}");
    out.Flush();
}

nlohmann::json LocationsJson(std::string_view uri, std::span<const IndexedField* const> fields) {
    Json locations = Json::array();
    for (const IndexedField* field : fields) {
        locations.push_back({{"uri", uri}, {"range", RangeOf(*field)}});
    }
    return locations;
}

void WriteLocationsJson(std::string_view uri, std::span<const IndexedField* const> fields,
                        const TextPieces& write) {
    const RangeText first("[{" + Key("range"));
    const RangeText next(",{" + Key("range"));
    const Punctuation rangeEnd("}}");
    // The document's name, quoted once.
    const std::string uriEnd = "," + Key("uri") + MessageText(uri) + "}";
    JsonText out(write);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const IndexedField* field = fields[i];
        (i == 0 ? first : next).Write(out, field->line, field->start, field->line, field->end);
        out.Put(rangeEnd);
        out.Put(uriEnd);
        out.Piece();
    }
    out.Put(fields.empty() ? "[]" : "]");
    out.Flush();
}
