// The documents the editor has open, whole texts as full synchronisation sends them, and which of
// them wait for a check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Document {
    std::int32_t version = 0;  // the protocol's integer
    std::string text;          // UTF-8, as the editor sent it
};

class DocumentStore {
public:
    // Opens uri with its text, or replaces the text of one already open; it waits for a check.
    void Open(const std::string& uri, std::int32_t version, std::string text);
    // Replaces the whole text; false, changing nothing, when uri is not open.
    bool Change(const std::string& uri, std::int32_t version, std::string text);
    // False when uri was not open.
    bool Close(const std::string& uri);
    // Marks every open document as waiting for a check, as when what a check leaves out changed.
    void ChangeAll();

    const Document* Find(const std::string& uri) const;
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
