// The server: JSON-RPC messages dispatched by one table, the protocol's lifecycle, the open
// documents and the diagnostics published for them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "lsp/diagnostics.h"
#include "lsp/document_index.h"
#include "lsp/document_store.h"
#include "lsp/message_framing.h"

// The JSON-RPC and protocol error codes the server answers with.
enum ErrorCode {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    kInternalError = -32603,
    kServerNotInitialized = -32002,
    kRequestFailed = -32803,
};

class Server {
public:
    // Messages go to output; the server's own diagnostics, which are no messages, to log.
    Server(ByteOutput& output, std::ostream& log);

    // One message's body.
    void Receive(std::string body);
    // A fault of the framing, answered as a message that cannot be read.
    void Fault(std::string_view fault);
    // Checks each document that changed since the last check, with its newest text, and
    // publishes its diagnostics.
    void CheckWaiting();
    // Makes the index of each checked document that has none, stopping where stop says that a
    // message is coming, so that the first request after a check waits for nothing.
    void IndexWhileIdle(const std::function<bool()>& stop);

    // After exit, or when the output can no longer be written.
    bool Ended() const { return exited || outputBroken; }
    // 0 after shutdown, 1 without, as exit or the end of the input came.
    int ExitStatus() const { return shutDown && !outputBroken ? 0 : 1; }

private:
    using Json = nlohmann::json;
    using Handler = void (Server::*)(Json& params, const Json& id);
    struct Method {
        std::string_view name;
        bool request;  // answered; else a notification
        Handler handle;
    };
    static std::span<const Method> Methods();

    void Initialize(Json& params, const Json& id);
    void Shutdown(Json& params, const Json& id);
    void Initialized(Json& params, const Json& id);
    void Exit(Json& params, const Json& id);
    void DidOpen(Json& params, const Json& id);
    void DidChange(Json& params, const Json& id);
    void DidSave(Json& params, const Json& id);
    void DidClose(Json& params, const Json& id);
    void DidChangeConfiguration(Json& params, const Json& id);
    void DocumentSymbol(Json& params, const Json& id);
    void Definition(Json& params, const Json& id);
    void Hover(Json& params, const Json& id);
    void References(Json& params, const Json& id);
    void Completion(Json& params, const Json& id);
    void PrepareRename(Json& params, const Json& id);
    void Rename(Json& params, const Json& id);

    void Dispatch(const Method* method, std::string_view name, Json& params, const Json* id);
    void SetBaseline(const Json& value);
    // The index of the document uri's newest text; null when it is not open. A text that waits
    // for its check is read once for both, and its diagnostics are published after the answer.
    // With outline, one that holds the outline.
    const DocumentIndex* IndexOf(const std::string& uri, bool outline);
    void PublishDeferred();
    // The fields at params' position in the document uri; index is set to its index.
    std::span<const IndexedField> FieldsAt(Json& params, const std::string& uri,
                                           const DocumentIndex*& index, bool cut);
    void Publish(const std::string& uri, const Document* document,
                 const std::vector<Diagnostic>& diagnostics);
    void NotOpen(const std::string& uri);
    void Answer(const Json& id, Json result);
    // An answer whose result writeResult writes as JSON text.
    void AnswerText(const Json& id, const TextWriter& writeResult);
    void AnswerError(const Json& id, int code, std::string_view message);
    void Send(const Json& message);
    void SendText(std::string_view body);
    void SendBody(const PiecedBody& body);

    ByteOutput& output;
    std::ostream& log;
    bool initialized = false;
    bool shutDown = false;
    bool exited = false;
    bool outputBroken = false;
    DocumentStore documents;
    // What each open document's requests answer from: the index of its newest text, null until
    // it is made, and its completion answers for each table once asked: the ids of a large table
    // take longer to put into JSON than a keystroke may wait.
    struct Indexed {
        std::unique_ptr<const DocumentIndex> index;
        std::map<IdTable, std::string> completions;
    };
    std::map<std::string, Indexed, std::less<>> indexes;
    static void MakeCompletions(Indexed& indexed);
    // Checks read for a request, whose diagnostics follow its answer.
    struct Deferred {
        std::string uri;
        std::unique_ptr<DocumentCheck> check;
    };
    std::vector<Deferred> deferred;
    BaselineSetting baseline;
};
