// Reads a scenario's bytes as lines: CR LF, a lone CR and a lone LF each end a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Where the bytes come from: a file, or text already in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to size bytes; returns how many, 0 only at the end. Throws CheckError on a read
    // error.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A file opened for reading, closed when the source goes away, on success and on failure alike.
class FileSource : public ByteSource {
public:
    // Throws CheckError, with the system's reason, when the file cannot be opened.
    explicit FileSource(const std::filesystem::path& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t Read(char* buffer, std::size_t size) override;

private:
    std::filesystem::path path;
    std::FILE* file = nullptr;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes(bytes) {}
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    std::string_view bytes;
};

// Splits the source into lines without their line ends, keeping each line's number (from 1).
// The last line need not end with a line end; an empty source has no lines. A line is handed
// out in pieces, views of the reader's buffer: a line within the buffer is one piece, a longer
// one comes piece by piece, so that its bytes are never held whole.
class LineReader {
public:
    static constexpr std::size_t kDefaultChunkSize = 1 << 20;

    explicit LineReader(ByteSource& source, std::size_t chunkSize = kDefaultChunkSize);

    // Starts the next line: piece is its bytes up to its end or the end of the buffer, valid
    // until the next call. False at the end of the source.
    bool Next(std::string_view& piece);
    // Whether the line has bytes beyond the piece handed out last; then More gives the next
    // piece (possibly empty).
    bool LineContinues() const { return continues; }
    void More(std::string_view& piece);

    // The next line whole, for callers that want a copy; false at the end of the source.
    bool Next(std::string& line);

    // The number of the line that Next started last.
    std::uint64_t LineNumber() const { return lineNumber; }

private:
    bool Fill();
    const char* FindLineEnd(const char* start, const char* stop);
    // The bytes from position up to the line's end or the buffer's.
    std::string_view Piece();

    ByteSource& source;
    std::vector<char> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    bool atEnd = false;
    std::size_t nextLf = 0;  // where the last search for a LF in the buffer ended
    bool nextLfKnown = false;
    bool skipLf = false;  // the last line ended in CR, so a LF right after it belongs to it
    bool continues = false;
    std::uint64_t lineNumber = 0;
};
