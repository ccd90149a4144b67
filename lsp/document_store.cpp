// The open documents and those that wait for a check.
#include "lsp/document_store.h"

#include <algorithm>
#include <utility>

void DocumentStore::Open(const std::string& uri, std::int32_t version, std::string text) {
    documents[uri] = Document{version, std::move(text)};
    Wait(uri);
}

bool DocumentStore::Change(const std::string& uri, std::int32_t version, std::string text) {
    auto found = documents.find(uri);
    if (found == documents.end()) return false;
    found->second = Document{version, std::move(text)};
    Wait(uri);
    return true;
}

bool DocumentStore::Close(const std::string& uri) {
    if (documents.erase(uri) == 0) return false;
    std::erase(waiting, uri);
    return true;
}

void DocumentStore::ChangeAll() {
    for (const auto& [uri, document] : documents) Wait(uri);
}

const Document* DocumentStore::Find(const std::string& uri) const {
    auto found = documents.find(uri);
    return found == documents.end() ? nullptr : &found->second;
}

std::vector<std::string> DocumentStore::TakeWaiting() { return std::exchange(waiting, {}); }

void DocumentStore::Wait(const std::string& uri) {
    // A few documents at most are open, so the list is searched.
    if (std::find(waiting.begin(), waiting.end(), uri) == waiting.end()) waiting.push_back(uri);
}
