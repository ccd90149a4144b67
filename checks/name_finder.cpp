// Finds which of many names occur in a set of texts, in one pass over the texts.
#include "checks/name_finder.h"

#include <stdexcept>
#include <string>

#include "scenario/byte_scan.h"
#include "scenario/check_error.h"

namespace {

constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
constexpr int kInitialSlotBits = 10;

std::uint64_t EdgeKey(std::uint32_t node, unsigned char byte) {
    return (std::uint64_t{node} << 8) | byte;
}

}  // namespace

NameFinder::NameFinder(std::span<const std::string_view> names, std::uint32_t maxNodes)
    : maxNodes(maxNodes),
      nodes(1),
      edgeKeys(std::size_t{1} << kInitialSlotBits, kNoKey),
      edgeTargets(std::size_t{1} << kInitialSlotBits, kNone),
      slotShift(64 - kInitialSlotBits) {
    rootChildren.fill(kNone);
    nameNodes.reserve(names.size());
    for (std::string_view name : names) Add(name);
}

void NameFinder::Add(std::string_view name) {
    if (linked) throw std::logic_error("NameFinder::Add after a search");
    std::uint32_t node = 0;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        std::uint32_t child = Child(node, byte);
        node = child != kNone ? child : AddChild(node, byte);
    }
    if (!name.empty() && static_cast<unsigned char>(name.front()) >= 0x80) highRootBytes = true;
    nameNodes.push_back(node);
}

void NameFinder::Link() {
    linked = true;
    // Failure links, shorter texts first: a node's link is found from its parent's.
    breadthOrder.reserve(nodes.size());
    breadthOrder.push_back(0);
    for (std::size_t i = 0; i < breadthOrder.size(); ++i) {
        const std::uint32_t parent = breadthOrder[i];
        for (std::uint32_t child = nodes[parent].firstChild; child != kNone;
             child = nodes[child].nextSibling) {
            std::uint32_t fail = 0;
            if (parent != 0) {
                std::uint32_t suffix = nodes[parent].fail;
                while (true) {
                    const std::uint32_t next = Child(suffix, nodes[child].byte);
                    if (next != kNone) {
                        fail = next;
                        break;
                    }
                    if (suffix == 0) break;
                    suffix = nodes[suffix].fail;
                }
            }
            nodes[child].fail = fail;
            breadthOrder.push_back(child);
        }
    }
}

void NameFinder::Search(std::string_view text) {
    if (!linked) Link();
    nodes[0].reached = true;
    const char* at = text.data();
    const char* const end = at + text.size();
    std::uint32_t state = 0;
    while (at != end) {
        if (state == 0) {
            // At the root most bytes of a text start no name: they are skipped without a look at
            // the edge table or a mark. Where no name starts with a byte of 0x80 or above, eight
            // such bytes at a time (the bytes of Japanese text in UTF-8 all are).
            if (!highRootBytes) {
                while (end - at >= 8 && (~byte_scan::Load(at) & byte_scan::kHighBits) == 0) at += 8;
            }
            while (at != end && rootChildren[static_cast<unsigned char>(*at)] == kNone) ++at;
            if (at == end) break;
            state = rootChildren[static_cast<unsigned char>(*at++)];
            nodes[state].reached = true;
            continue;
        }
        const auto byte = static_cast<unsigned char>(*at++);
        while (true) {
            const std::uint32_t next = Child(state, byte);
            if (next != kNone) {
                state = next;
                break;
            }
            if (state == 0) break;
            state = nodes[state].fail;
        }
        nodes[state].reached = true;
    }
}

std::vector<bool> NameFinder::Found() const {
    // A name occurs wherever a reached node's text ends in it: pass each reached mark down the
    // failure links, longer texts first.
    std::vector<bool> reached(nodes.size());
    for (std::size_t node = 0; node < nodes.size(); ++node) reached[node] = nodes[node].reached;
    for (auto node = breadthOrder.rbegin(); node != breadthOrder.rend(); ++node) {
        if (reached[*node]) reached[nodes[*node].fail] = true;
    }
    std::vector<bool> found(nameNodes.size());
    for (std::size_t name = 0; name < nameNodes.size(); ++name) {
        found[name] = reached[nameNodes[name]];
    }
    return found;
}

std::uint32_t NameFinder::Child(std::uint32_t node, unsigned char byte) const {
    if (node == 0) return rootChildren[byte];
    const std::uint64_t key = EdgeKey(node, byte);
    for (std::size_t slot = Slot(key);; slot = (slot + 1) & (edgeKeys.size() - 1)) {
        if (edgeKeys[slot] == key) return edgeTargets[slot];
        if (edgeKeys[slot] == kNoKey) return kNone;
    }
}

std::uint32_t NameFinder::AddChild(std::uint32_t node, unsigned char byte) {
    // The root is no byte of any name.
    if (nodes.size() - 1 >= maxNodes) {
        throw CheckError("値がセットされている変数名の合計が長すぎるため（上限は" +
                         std::to_string(maxNodes) +
                         "バイト）、使われていない変数をチェックできません。");
    }
    const auto child = static_cast<std::uint32_t>(nodes.size());
    Node added;
    added.byte = byte;
    added.nextSibling = nodes[node].firstChild;
    nodes.push_back(added);
    nodes[node].firstChild = child;
    if (node == 0) {
        rootChildren[byte] = child;
        return child;
    }
    if (2 * (edgeCount + 1) > edgeKeys.size()) {
        // Keep the table at most half full, so that a lookup ends after a few probes.
        std::vector<std::uint64_t> oldKeys(edgeKeys.size() * 2, kNoKey);
        std::vector<std::uint32_t> oldTargets(edgeTargets.size() * 2, kNone);
        oldKeys.swap(edgeKeys);
        oldTargets.swap(edgeTargets);
        --slotShift;
        for (std::size_t slot = 0; slot < oldKeys.size(); ++slot) {
            if (oldKeys[slot] != kNoKey) InsertEdge(oldKeys[slot], oldTargets[slot]);
        }
    }
    InsertEdge(EdgeKey(node, byte), child);
    ++edgeCount;
    return child;
}

void NameFinder::InsertEdge(std::uint64_t key, std::uint32_t target) {
    std::size_t slot = Slot(key);
    while (edgeKeys[slot] != kNoKey) slot = (slot + 1) & (edgeKeys.size() - 1);
    edgeKeys[slot] = key;
    edgeTargets[slot] = target;
}

std::size_t NameFinder::Slot(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> slotShift);
}
