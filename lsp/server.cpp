// Dispatch, lifecycle and documents of the language server.
#include "lsp/server.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "lsp/message_json.h"
#include "lsp/protocol_json.h"
#include "lsp/rename.h"
#include "output/failure_text.h"
#include "output/located_baseline.h"

namespace {

using Json = nlohmann::json;

// A message whose params the method cannot take; answered with its code, or logged.
class ProtocolError : public std::runtime_error {
public:
    ProtocolError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
};

Json& Member(Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) {
        throw ProtocolError(kInvalidParams, std::string(key) + " がありません。");
    }
    return object[key];
}

std::string TakeString(Json& object, const char* key) {
    Json& value = Member(object, key);
    if (!value.is_string()) {
        throw ProtocolError(kInvalidParams, std::string(key) + " が文字列ではありません。");
    }
    return std::move(value.get_ref<std::string&>());
}

// The protocol's integer: -2^31 to 2^31 - 1.
std::int32_t Integer(Json& object, const char* key) {
    Json& value = Member(object, key);
    if (!value.is_number_integer()) {
        throw ProtocolError(kInvalidParams, std::string(key) + " が整数ではありません。");
    }
    // The library keeps a number of 2^63 or more unsigned, which would wrap as a signed one.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() <= std::uint64_t{INT32_MAX}
                             : value.get<std::int64_t>() >= INT32_MIN &&
                                   value.get<std::int64_t>() <= INT32_MAX;
    if (!inRange) throw ProtocolError(kInvalidParams, std::string(key) + " が範囲外です。");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

// The protocol's uinteger, its integer without the negatives: a line or a column.
std::uint32_t Uinteger(Json& object, const char* key) {
    const std::int32_t value = Integer(object, key);
    if (value < 0) throw ProtocolError(kInvalidParams, std::string(key) + " が範囲外です。");
    return static_cast<std::uint32_t>(value);
}

std::string DocumentUri(Json& params) { return TakeString(Member(params, "textDocument"), "uri"); }

// The tables whose ids some field names, which completion offers.
const std::vector<IdTable>& NamedTables() {
    static const std::vector<IdTable> tables = [] {
        std::vector<IdTable> named;
        for (const SectionRule& rule : kSectionRules) {
            for (const FieldRule& field : rule.fields) {
                if (field.role == FieldRole::kNames &&
                    std::find(named.begin(), named.end(), field.table) == named.end()) {
                    named.push_back(field.table);
                }
            }
        }
        return named;
    }();
    return tables;
}

// The completion answer's text for the ids of table.
std::string CompletionText(const DocumentIndex& index, IdTable table) {
    return TextOf([&](const TextPieces& write) { WriteCompletionJson(index, table, write); });
}

// A position: its line and character, each the protocol's uinteger.
TextPosition PositionOf(Json& position) {
    return {Uinteger(position, "line"), Uinteger(position, "character")};
}

}  // namespace

Server::Server(ByteOutput& output, std::ostream& log) : output(output), log(log) {}

std::span<const Server::Method> Server::Methods() {
    static const Method kMethods[] = {
        {"initialize", true, &Server::Initialize},
        {"shutdown", true, &Server::Shutdown},
        {"initialized", false, &Server::Initialized},
        {"exit", false, &Server::Exit},
        {"textDocument/didOpen", false, &Server::DidOpen},
        {"textDocument/didChange", false, &Server::DidChange},
        {"textDocument/didSave", false, &Server::DidSave},
        {"textDocument/didClose", false, &Server::DidClose},
        {"workspace/didChangeConfiguration", false, &Server::DidChangeConfiguration},
        {"textDocument/documentSymbol", true, &Server::DocumentSymbol},
        {"textDocument/definition", true, &Server::Definition},
        {"textDocument/hover", true, &Server::Hover},
        {"textDocument/references", true, &Server::References},
        {"textDocument/completion", true, &Server::Completion},
        {"textDocument/prepareRename", true, &Server::PrepareRename},
        {"textDocument/rename", true, &Server::Rename},
    };
    return kMethods;
}

void Server::Receive(std::string body) {
    MessageJson parsed = ParseMessage(body);
    body = std::string();
    if (parsed.value.is_discarded()) return AnswerError(nullptr, kParseError, parsed.fault);
    Json message = std::move(parsed.value);
    // JSON-RPC's ids are numbers, strings and null: any other is refused before it is copied.
    const auto isId = [](const Json& value) {
        return value.is_number() || value.is_string() || value.is_null();
    };
    const bool hasId = message.is_object() && message.contains("id");
    if (!message.is_object() || (hasId && !isId(message["id"]))) {
        AnswerError(nullptr, kInvalidRequest, "JSON-RPC のメッセージではありません。");
        return;
    }
    const Json id = hasId ? message["id"] : Json();
    if (!message.contains("method")) {
        // An answer to a request of the server's, which sends none.
        if (hasId && (message.contains("result") || message.contains("error"))) return;
        AnswerError(id, kInvalidRequest, "method がありません。");
        return;
    }
    if (!message["method"].is_string()) {
        AnswerError(id, kInvalidRequest, "method が文字列ではありません。");
        return;
    }
    const std::string name = message["method"].get<std::string>();
    const Method* method = nullptr;
    for (const Method& candidate : Methods()) {
        if (candidate.name == name && candidate.request == hasId) method = &candidate;
    }
    Json params = message.contains("params") ? std::move(message["params"]) : Json::object();
    message = Json();
    Dispatch(method, name, params, hasId ? &id : nullptr);
    PublishDeferred();
}

void Server::Dispatch(const Method* method, std::string_view name, Json& params, const Json* id) {
    if (id != nullptr) {
        if (shutDown) return AnswerError(*id, kInvalidRequest, "shutdown の後の要求です。");
        if (!initialized && name != "initialize") {
            return AnswerError(*id, kServerNotInitialized, "initialize の前の要求です。");
        }
        if (method == nullptr) {
            return AnswerError(*id, kMethodNotFound, "「" + std::string(name) + "」は扱いません。");
        }
    } else if (method == nullptr || (name != "exit" && (!initialized || shutDown))) {
        // Notifications that the server does not take, "$/…" among them, and those before
        // initialize or after shutdown, are dropped.
        return;
    }
    // A message's one failure path: a request is answered with it, a notification logged.
    try {
        (this->*method->handle)(params, id != nullptr ? *id : Json());
    } catch (const ProtocolError& error) {
        if (id != nullptr) return AnswerError(*id, error.code, error.what());
        log << "horomine-lsp: " << name << ": " << error.what() << '\n';
    } catch (const std::exception& error) {
        if (id != nullptr) return AnswerError(*id, kInternalError, DescribeFailure(error));
        log << "horomine-lsp: " << name << ": " << DescribeFailure(error) << '\n';
    }
}

void Server::Fault(std::string_view fault) { AnswerError(nullptr, kParseError, fault); }

void Server::Initialize(Json& params, const Json& id) {
    if (initialized) throw ProtocolError(kInvalidRequest, "initialize は二度目です。");
    if (!params.is_object()) {
        throw ProtocolError(kInvalidParams, "params がオブジェクトではありません。");
    }
    if (params.contains("initializationOptions")) {
        const Json& options = params["initializationOptions"];
        if (options.is_object() && options.contains("baseline")) SetBaseline(options["baseline"]);
    }
    // The options of a rename only for a client that says it asks before it renames.
    const Json* rename = &params;
    for (const char* key : {"capabilities", "textDocument", "rename", "prepareSupport"}) {
        rename = rename->is_object() && rename->contains(key) ? &(*rename)[key] : nullptr;
        if (rename == nullptr) break;
    }
    const bool prepares = rename != nullptr && rename->is_boolean() && rename->get<bool>();
    initialized = true;
    Answer(id, {{"capabilities",
                 {{"positionEncoding", "utf-16"},
                  {"renameProvider", prepares ? Json{{"prepareProvider", true}} : Json(true)},
                  {"textDocumentSync",
                   {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
                  {"documentSymbolProvider", true},
                  {"definitionProvider", true},
                  {"hoverProvider", true},
                  {"referencesProvider", true},
                  {"completionProvider", {{"triggerCharacters", {","}}}}}},
                {"serverInfo", {{"name", "horomine-lsp"}, {"version", HOROMINE_VERSION}}}});
}

void Server::Shutdown(Json&, const Json& id) {
    // Changes that came before shutdown are still shown.
    CheckWaiting();
    shutDown = true;
    Answer(id, nullptr);
}

void Server::Initialized(Json&, const Json&) {}

void Server::Exit(Json&, const Json&) { exited = true; }

void Server::DidOpen(Json& params, const Json&) {
    Json& item = Member(params, "textDocument");
    const std::string uri = TakeString(item, "uri");
    const std::int32_t version = Integer(item, "version");
    documents.Open(uri, version, TakeString(item, "text"));
}

void Server::DidChange(Json& params, const Json&) {
    const std::string uri = DocumentUri(params);
    const std::int32_t version = Integer(Member(params, "textDocument"), "version");
    Json& changes = Member(params, "contentChanges");
    if (!changes.is_array() || changes.empty()) {
        throw ProtocolError(kInvalidParams, "contentChanges が空です。");
    }
    // Every change is taken in before any is made, so that a change that cannot be taken leaves
    // the text as it was. A change with a range replaces that range (incremental
    // synchronisation); one without is the whole text, and the changes before it are gone.
    struct Change {
        bool whole = true;
        TextPosition start;
        TextPosition end;
        std::string text;
    };
    std::vector<Change> taken;
    for (Json& change : changes) {
        Change made;
        if (change.is_object() && change.contains("range")) {
            Json& range = change["range"];
            made.whole = false;
            made.start = PositionOf(Member(range, "start"));
            made.end = PositionOf(Member(range, "end"));
        }
        made.text = TakeString(change, "text");
        if (made.whole) taken.clear();
        taken.push_back(std::move(made));
    }
    Document* document = documents.Change(uri, version);
    if (document == nullptr) return NotOpen(uri);
    for (Change& change : taken) {
        if (change.whole) {
            document->text = DocumentText(std::move(change.text));
        } else {
            document->text.Edit(change.start, change.end, change.text);
        }
    }
}

void Server::DidSave(Json& params, const Json&) {
    const std::string uri = DocumentUri(params);
    const Document* document = documents.Find(uri);
    if (document == nullptr) return NotOpen(uri);
    if (params.contains("text")) {
        std::string text = TakeString(params, "text");
        documents.Change(uri, document->version)->text = DocumentText(std::move(text));
    }
}

void Server::DidClose(Json& params, const Json&) {
    const std::string uri = DocumentUri(params);
    indexes.erase(uri);
    if (!documents.Close(uri)) {
        log << "horomine-lsp: 開かれていない文書を閉じました：" << uri << '\n';
    }
    Publish(uri, nullptr, {});
}

void Server::DidChangeConfiguration(Json& params, const Json&) {
    // Settings that say nothing of the baseline leave it as it is.
    Json& settings = Member(params, "settings");
    if (settings.is_object() && settings.contains("baseline")) {
        SetBaseline(settings["baseline"]);
    }
}

void Server::SetBaseline(const Json& value) {
    if (!value.is_null() && !value.is_string()) {
        throw ProtocolError(kInvalidParams, "baseline が文字列ではありません。");
    }
    baseline = BaselineSetting{};
    const std::string name = value.is_string() ? value.get<std::string>() : std::string();
    if (!name.empty()) {
        try {
            baseline.baseline =
                ReadBaseline(std::filesystem::path(std::u8string(name.begin(), name.end())));
        } catch (const std::exception& error) {
            // Shown on every document, as the findings are.
            baseline.failure = DescribeFailure(error);
        }
    }
    documents.ChangeAll();
}

void Server::CheckWaiting() {
    for (const std::string& uri : documents.TakeWaiting()) {
        const Document* document = documents.Find(uri);
        // The index of the text before is of no use any more: it goes before the check reads.
        indexes[uri] = Indexed{};
        // The checks of ids find what they find in the index of the fields, which the requests
        // then answer from.
        auto index = std::make_unique<DocumentIndex>();
        DocumentCheck check(document->text, &index->Record(document->text.Lines(), false));
        index->Finish();
        Publish(uri, document, check.Diagnostics(baseline, index.get()));
        indexes[uri].index = std::move(index);
        if (Ended()) return;
    }
}

void Server::IndexWhileIdle(const std::function<bool()>& stop) {
    for (auto& [uri, indexed] : indexes) {
        const Document* document = documents.Find(uri);
        if ((indexed.index != nullptr && indexed.index->Outlined()) || document == nullptr) {
            continue;
        }
        auto index = std::make_unique<DocumentIndex>();
        try {
            DocumentCheck read(document->text,
                               &index->Record(document->text.Lines(), true, stop));
        } catch (const IndexStopped&) {
            // A message came: it is taken first, and the index is made when it is needed.
            return;
        }
        index->Finish();
        indexed = Indexed{std::move(index), {}};
        MakeCompletions(indexed);
    }
}

void Server::MakeCompletions(Indexed& indexed) {
    // The first completion after a check is answered from the text made with the index: the ids
    // of a large table take a good part of a keystroke's time to put into JSON.
    for (IdTable table : NamedTables()) {
        indexed.completions[table] = CompletionText(*indexed.index, table);
    }
}

const DocumentIndex* Server::IndexOf(const std::string& uri, bool outline) {
    const Document* document = documents.Find(uri);
    if (document == nullptr) {
        log << "horomine-lsp: 開かれていない文書への要求です：" << uri << '\n';
        return nullptr;
    }
    Indexed& indexed = indexes[uri];
    const bool waiting = documents.TakeWaiting(uri);
    if (indexed.index != nullptr && !waiting && (!outline || indexed.index->Outlined())) {
        return indexed.index.get();
    }
    indexed = Indexed{};
    auto index = std::make_unique<DocumentIndex>();
    // Without the outline the index is made in a fraction of the time, for a request right
    // after a change.
    auto check = std::make_unique<DocumentCheck>(
        document->text, &index->Record(document->text.Lines(), outline));
    index->Finish();
    indexed.index = std::move(index);
    MakeCompletions(indexed);
    // A request after a change answers on the text the editor now shows. The check of it
    // follows a short answer; the outline's, long to send and for the editor to take in, waits
    // for the diagnostics.
    if (waiting) {
        if (outline) {
            Publish(uri, document, check->Diagnostics(baseline));
        } else {
            deferred.push_back({uri, std::move(check)});
        }
    }
    return indexed.index.get();
}

void Server::PublishDeferred() {
    for (Deferred& waiting : std::exchange(deferred, {})) {
        const Document* document = documents.Find(waiting.uri);
        if (document != nullptr) {
            // The index that the check's reading built, for the checks of ids.
            Publish(waiting.uri, document,
                    waiting.check->Diagnostics(baseline, indexes[waiting.uri].index.get()));
        }
        if (Ended()) return;
    }
}

std::span<const IndexedField> Server::FieldsAt(Json& params, const std::string& uri,
                                              const DocumentIndex*& index, bool cut) {
    Json& position = Member(params, "position");
    const std::uint32_t line = Uinteger(position, "line");
    const std::uint32_t character = Uinteger(position, "character");
    index = IndexOf(uri, false);
    if (index == nullptr) return {};
    std::span<const IndexedField> found = index->FieldsAt(line, character, cut);
    // A line that could not be read is compared by no check: only completion answers there.
    if (!cut && !found.empty() && !found.front().read) return {};
    return found;
}

void Server::DocumentSymbol(Json& params, const Json& id) {
    const DocumentIndex* index = IndexOf(DocumentUri(params), true);
    if (index == nullptr) return Answer(id, nullptr);
    const OutlineText outline(*index);
    // The outline's size is counted without making its text, which is made once, as it goes out.
    if (outputBroken) return;
    SendBody(PiecedBody(
        [&](const TextPieces& write) {
            WriteAnswer(id, [&](const TextPieces& result) { outline.Write(result); }, write);
        },
        AnswerFrameSize(id) + outline.Size()));
}

void Server::Definition(Json& params, const Json& id) {
    const std::string uri = DocumentUri(params);
    const DocumentIndex* index = nullptr;
    const std::span<const IndexedField> found = FieldsAt(params, uri, index, false);
    std::vector<std::uint32_t> rows;
    for (const IndexedField& field : found) {
        const auto same = index->Definitions(field.table, index->Text(field.key));
        rows.insert(rows.end(), same.begin(), same.end());
    }
    if (rows.empty()) return Answer(id, nullptr);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    Json locations = Json::array();
    for (std::uint32_t row : rows) {
        const IdDefinition& definition = index->AllDefinitions()[row];
        locations.push_back({{"uri", uri}, {"range", RangeOf(index->Fields()[definition.field])}});
    }
    Answer(id, std::move(locations));
}

void Server::Hover(Json& params, const Json& id) {
    const std::string uri = DocumentUri(params);
    const DocumentIndex* index = nullptr;
    const std::span<const IndexedField> found = FieldsAt(params, uri, index, false);
    if (found.empty()) return Answer(id, nullptr);
    std::vector<std::uint32_t> rows;
    std::string missing;
    for (const IndexedField& field : found) {
        const auto same = index->Definitions(field.table, index->Text(field.key));
        rows.insert(rows.end(), same.begin(), same.end());
        // An id that no row of the table it names defines: a slip of the keyboard, most likely.
        if (same.empty() && missing.empty()) {
            missing = Markdown(index->Text(field.shown)) + " を定義する" +
                      std::string(IdTableName(field.table)) + "の行はありません。";
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::string text;
    for (std::uint32_t row : rows) {
        const IdDefinition& definition = index->AllDefinitions()[row];
        if (!text.empty()) text += "\n\n";
        text += "**" + std::string(IdTableName(definition.table)) + "** " +
                Markdown(index->Text(definition.shown)) + " " +
                Markdown(index->Text(definition.name)) + "（" +
                std::to_string(definition.line + 1) + "行目）";
    }
    if (text.empty()) text = missing;
    Answer(id, {{"contents", {{"kind", "markdown"}, {"value", text}}},
                {"range", RangeOf(found.front())}});
}

void Server::References(Json& params, const Json& id) {
    const std::string uri = DocumentUri(params);
    const DocumentIndex* index = nullptr;
    const std::span<const IndexedField> found = FieldsAt(params, uri, index, false);
    if (found.empty()) return Answer(id, nullptr);
    bool declaration = false;
    if (params.contains("context") && params["context"].is_object() &&
        params["context"].contains("includeDeclaration")) {
        declaration = params["context"]["includeDeclaration"].is_boolean() &&
                      params["context"]["includeDeclaration"].get<bool>();
    }
    std::vector<const IndexedField*> places;
    const IndexedField* last = nullptr;
    for (const IndexedField& candidate : index->Fields()) {
        if (!candidate.read || (candidate.role == FieldRole::kDefines && !declaration)) continue;
        const bool same = std::any_of(found.begin(), found.end(), [&](const IndexedField& field) {
            return field.table == candidate.table &&
                   index->Text(field.key) == index->Text(candidate.key);
        });
        // A field of two rows is one place.
        if (!same || (last != nullptr && last->line == candidate.line &&
                      last->start == candidate.start)) {
            continue;
        }
        last = &candidate;
        places.push_back(&candidate);
    }
    AnswerText(id, [&](const TextPieces& write) { WriteLocationsJson(uri, places, write); });
}

void Server::Completion(Json& params, const Json& id) {
    const std::string uri = DocumentUri(params);
    const DocumentIndex* index = nullptr;
    const std::span<const IndexedField> found = FieldsAt(params, uri, index, true);
    const auto names = std::find_if(found.begin(), found.end(), [](const IndexedField& field) {
        return field.role == FieldRole::kNames;
    });
    if (names == found.end()) return Answer(id, nullptr);
    std::string& answer = indexes[uri].completions[names->table];
    if (answer.empty()) answer = CompletionText(*index, names->table);
    AnswerText(id, [&](const TextPieces& write) { write(answer); });
}

void Server::PrepareRename(Json& params, const Json& id) {
    const std::string uri = DocumentUri(params);
    const TextPosition position = PositionOf(Member(params, "position"));
    const DocumentIndex* index = IndexOf(uri, false);
    if (index == nullptr) return Answer(id, nullptr);
    try {
        const RenameTarget target = ::PrepareRename(documents.Find(uri)->text, *index, position);
        const IdRange& range = target.range;
        Answer(id, {{"range",
                     {{"start", Position(range.line, range.start)},
                      {"end", Position(range.line, range.end)}}},
                    {"placeholder", target.placeholder}});
    } catch (const RenameRefused& refusal) {
        throw ProtocolError(kRequestFailed, refusal.what());
    }
}

void Server::Rename(Json& params, const Json& id) {
    const std::string uri = DocumentUri(params);
    const TextPosition position = PositionOf(Member(params, "position"));
    const std::string newName = TakeString(params, "newName");
    const DocumentIndex* index = IndexOf(uri, false);
    if (index == nullptr) return Answer(id, nullptr);
    std::vector<IdRange> edits;
    try {
        edits = RenameEdits(documents.Find(uri)->text, *index, position, newName);
    } catch (const RenameRefused& refusal) {
        throw ProtocolError(kRequestFailed, refusal.what());
    }
    // The name itself: nothing to change.
    if (edits.empty()) return Answer(id, nullptr);
    Json changes = Json::array();
    for (const IdRange& range : edits) {
        changes.push_back({{"range",
                            {{"start", Position(range.line, range.start)},
                             {"end", Position(range.line, range.end)}}},
                           {"newText", newName}});
    }
    Answer(id, {{"changes", {{uri, std::move(changes)}}}});
}

void Server::NotOpen(const std::string& uri) {
    Publish(uri, nullptr,
            {Diagnostic{0, 0, 0, Severity::kError, std::nullopt,
                        "開かれていない文書の変更です（textDocument/didOpen がありません）。"}});
}

void Server::Publish(const std::string& uri, const Document* document,
                     const std::vector<Diagnostic>& diagnostics) {
    Json list = Json::array();
    for (const Diagnostic& diagnostic : diagnostics) {
        list.push_back(DiagnosticJson(diagnostic, uri));
    }
    Json params = {{"uri", uri}, {"diagnostics", std::move(list)}};
    if (document != nullptr) params["version"] = document->version;
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", std::move(params)}});
}

void Server::Answer(const Json& id, Json result) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void Server::AnswerError(const Json& id, int code, std::string_view message) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void Server::AnswerText(const Json& id, const TextWriter& writeResult) {
    if (outputBroken) return;
    // Counted before a byte goes out: what fails here fails the request, which is answered so.
    SendBody(PiecedBody([&](const TextPieces& write) { WriteAnswer(id, writeResult, write); }));
}

void Server::Send(const Json& message) { SendText(MessageText(message)); }

void Server::SendText(std::string_view body) {
    SendBody(PiecedBody([&](const TextPieces& write) { write(body); }));
}

void Server::SendBody(const PiecedBody& body) {
    if (outputBroken) return;
    try {
        body.Write(output);
    } catch (const std::exception& error) {
        // The client is gone, or the frame is cut: the server ends.
        log << "horomine-lsp: " << DescribeFailure(error) << '\n';
        outputBroken = true;
    }
}
