// The texts that the tables' columns view, kept in a few large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>


// Copies texts into blocks of kBlockSize bytes and hands out views of the copies, which stay
// valid as long as the store. A row then holds views instead of strings of its own: no
// allocation per field, and no heap header and spare capacity per text.
class TextStore {
public:
    // The size of a block; a text longer than a quarter of it gets a block of its own.
    static constexpr std::size_t kBlockSize = 1 << 20;

    // A view of a copy of text; an empty text is not copied. A text longer than a quarter block
    // inside the buffer lent last is not copied either: the store takes the buffer over.
    std::string_view Keep(std::string_view text);

    // Lends the store a buffer of size bytes, such as a long line's text, until the next call
    // of Lend: Keep takes it over (buffer is then empty) instead of copying a long text in it.
    void Lend(std::unique_ptr<char[]>& buffer, std::size_t size);

    // Room for size bytes that stays as long as the store; size may be 0.
    char* Room(std::size_t size);

    // Like Keep, but a text kept through Shared before is handed out again instead of copied:
    // for columns that repeat a few texts on many rows, such as kinds.
    std::string_view Shared(std::string_view text) { return SharedText(SharedNumber(text)); }

    // The same scheme for records that hold a number in place of a view: the number of text
    // among the shared texts (from 0, in the order first shared), and the text of a number.
    std::uint32_t SharedNumber(std::string_view text);
    std::string_view SharedText(std::uint32_t number) const { return sharedTexts[number]; }

private:

    std::vector<std::unique_ptr<char[]>> blocks;
    std::unique_ptr<char[]>* lent = nullptr;
    std::string_view lentText;  // the bytes of the buffer lent last, also once taken over
    char* free = nullptr;
    std::size_t left = 0;
    std::vector<std::string_view> sharedTexts;
    std::unordered_map<std::string_view, std::uint32_t> sharedNumbers;
};
