// The open documents and those that wait for a check.
#include "lsp/document_store.h"

#include <utility>

void DocumentStore::Open(const std::string& uri, std::int32_t version, std::string text) {
    Entry& entry = documents[uri];
    entry.document = Document{version, DocumentText(std::move(text))};
    Wait(uri, entry);
}

Document* DocumentStore::Change(const std::string& uri, std::int32_t version) {
    auto found = documents.find(uri);
    if (found == documents.end()) return nullptr;
    found->second.document.version = version;
    Wait(uri, found->second);
    return &found->second.document;
}

bool DocumentStore::Close(const std::string& uri) { return documents.erase(uri) != 0; }

void DocumentStore::ChangeAll() {
    for (auto& [uri, entry] : documents) Wait(uri, entry);
}

const Document* DocumentStore::Find(const std::string& uri) const {
    auto found = documents.find(uri);
    return found == documents.end() ? nullptr : &found->second.document;
}

bool DocumentStore::TakeWaiting(const std::string& uri) {
    auto found = documents.find(uri);
    if (found == documents.end() || found->second.place == 0) return false;
    // Its place in the list is passed over from now on.
    found->second.place = 0;
    return true;
}

std::vector<std::string> DocumentStore::TakeWaiting() {
    std::vector<std::string> places = std::exchange(waiting, {});
    std::vector<std::string> taken;
    for (std::size_t place = 0; place < places.size(); ++place) {
        const auto found = documents.find(places[place]);
        // Closed since, or closed and opened again, when it waits at a later place.
        if (found == documents.end() || found->second.place != place + 1) continue;
        found->second.place = 0;
        taken.push_back(std::move(places[place]));
    }
    return taken;
}

void DocumentStore::Wait(const std::string& uri, Entry& entry) {
    if (entry.place != 0) return;
    waiting.push_back(uri);
    entry.place = waiting.size();
}
