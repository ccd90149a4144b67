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
// The last line need not end with a line end; an empty source has no lines.
class LineReader {
public:
    static constexpr std::size_t kDefaultChunkSize = 1 << 20;

    explicit LineReader(ByteSource& source, std::size_t chunkSize = kDefaultChunkSize);

    // Replaces line with the next line's bytes; false at the end of the source.
    bool Next(std::string& line);
    // The same without a copy: line views the reader's buffer and stays valid until the next
    // call.
    bool Next(std::string_view& line);

    // The caller is done with the bytes of the line that Next returned last: the copy of a line
    // longer than a chunk is let go now instead of being kept for the lines after it.
    void Release();

    // The number of the line that Next returned last.
    std::uint64_t LineNumber() const { return lineNumber; }

private:
    bool Fill();
    const char* FindLineEnd(const char* start, const char* stop);

    ByteSource& source;
    std::vector<char> buffer;
    std::string carry;  // a line that began in an earlier chunk
    std::size_t position = 0;
    std::size_t filled = 0;
    bool atEnd = false;
    std::size_t nextLf = 0;  // where the last search for a LF in the buffer ended
    bool nextLfKnown = false;
    bool skipLf = false;  // the last line ended in CR, so a LF right after it belongs to it
    std::uint64_t lineNumber = 0;
};
