// Finds which of many names occur in a set of texts, in one pass over the texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// An Aho–Corasick automaton over the bytes of the names. A name occurs in a text when its
// bytes do; for UTF-8 names and texts that is exactly when its characters do. Building costs
// time linear in the names' total length, each search time linear in the text's length.
class NameFinder {
public:
    // As many nodes as 32-bit node numbers allow, one kept free for kNone.
    static constexpr std::uint32_t kMaxNodes = 0xFFFFFFFE;

    // The names are numbered as in the span, then in the order of Add; equal names share their
    // finding. Empty names occur in every text. Names whose distinct beginnings take more than
    // maxNodes bytes in all fail the run.
    explicit NameFinder(std::span<const std::string_view> names = {},
                        std::uint32_t maxNodes = kMaxNodes);

    // Adds a name, numbered after the ones before it. Every name is added before the first
    // search.
    void Add(std::string_view name);

    // Notes every name that occurs somewhere in text.
    void Search(std::string_view text);

    // For each name, in the order given, whether it occurred in some text searched so far.
    std::vector<bool> Found() const;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    struct Node {
        std::uint32_t fail = 0;  // the longest proper suffix of this node's text that is a node
        std::uint32_t firstChild = kNone;
        std::uint32_t nextSibling = kNone;
        unsigned char byte = 0;  // the byte of the edge from the parent
        bool reached = false;    // some text ended here, at some position, during a search
    };

    // The failure links, made once all names are in.
    void Link();
    std::uint32_t Child(std::uint32_t node, unsigned char byte) const;
    std::uint32_t AddChild(std::uint32_t node, unsigned char byte);
    void InsertEdge(std::uint64_t key, std::uint32_t target);
    std::size_t Slot(std::uint64_t key) const;

    std::uint32_t maxNodes;
    std::vector<Node> nodes;
    std::vector<std::uint32_t> nameNodes;     // the node where each name ends
    std::vector<std::uint32_t> breadthOrder;  // every node after the nodes of shorter texts
    bool linked = false;
    std::array<std::uint32_t, 256> rootChildren;
    bool highRootBytes = false;  // some name starts with a byte of 0x80 or above

    // The other edges, in an open-addressing table keyed by node and byte.
    std::vector<std::uint64_t> edgeKeys;
    std::vector<std::uint32_t> edgeTargets;
    std::size_t edgeCount = 0;
    int slotShift = 0;  // 64 minus the number of bits of the table's size
};
