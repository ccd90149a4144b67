// The documents the editor has open, and which of them wait for a check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <string>
#include <vector>

#include "lsp/document_text.h"

struct Document {
    std::int32_t version = 0;  // the protocol's integer
    DocumentText text;         // as the editor holds it, and as it would be saved
};

class DocumentStore {
public:
    // Opens uri with its text, or replaces the text of one already open; it waits for a check.
    void Open(const std::string& uri, std::int32_t version, std::string text);
    // The document to change to version, which then waits for a check; null, changing
    // nothing, when uri is not open.
    Document* Change(const std::string& uri, std::int32_t version);
    // False when uri was not open.
    bool Close(const std::string& uri);
    // Marks every open document as waiting for a check, as when what a check leaves out changed.
    void ChangeAll();

    const Document* Find(const std::string& uri) const;
    // Takes uri out of those waiting: whether it waited.
    bool TakeWaiting(const std::string& uri);
    // The uris waiting for a check, in the order they first came to wait, each once, with the
    // newest text; none waits afterwards.
    std::vector<std::string> TakeWaiting();

private:
    struct Entry {
        Document document;
        std::size_t place = 0;  // 1 + its place in waiting; 0 while it does not wait
    };
    void Wait(const std::string& uri, Entry& entry);

    std::map<std::string, Entry, std::less<>> documents;
    // The uris in the order they came to wait; the place of one closed since is passed over.
    std::vector<std::string> waiting;
};
