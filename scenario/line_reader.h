// Reads a scenario's bytes as lines: CR LF, a lone CR and a lone LF each end a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "scenario/file_reading.h"

// The longest line a scenario may have, in bytes as read, without its line end: a longer line
// fails the run, before it fills the memory (a device that never ends a line, /dev/zero).
inline constexpr std::size_t kMaxLineBytes = std::size_t{256} << 20;

// Where the bytes come from: a file, or text already in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to size bytes; returns how many, 0 only at the end. Throws CheckError on a read
    // error, naming line, the line that the bytes are wanted for.
    virtual std::size_t Read(char* buffer, std::size_t size, std::uint64_t line) = 0;
};

// A file opened for reading, closed when the source goes away, on success and on failure alike.
class FileSource : public ByteSource {
public:
    // Throws CheckError, with the system's reason, when the file cannot be opened. The file is
    // read through read, the system's but in tests.
    explicit FileSource(const std::filesystem::path& path, ReadCall read = SystemRead);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // A read that fails before the first byte of the file names no line: the file could not be
    // read at all (a folder). Bytes read before a failure are handed out first, and the failure
    // is told with the line that wants the bytes after them.
    std::size_t Read(char* buffer, std::size_t size, std::uint64_t line) override;

private:
    std::filesystem::path path;
    std::FILE* file = nullptr;
    ReadCall read;
    bool anyRead = false;
    std::error_code pending;  // the failure after the bytes handed out last
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes(bytes) {}
    std::size_t Read(char* buffer, std::size_t size, std::uint64_t line) override;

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

    // A line of more than maxLineBytes fails the run, as soon as its bytes are read:
    // "12行目：行の長さが上限の268435456バイトを超えます。"
    explicit LineReader(ByteSource& source, std::size_t chunkSize = kDefaultChunkSize,
                        std::size_t maxLineBytes = kMaxLineBytes);

    // The bytes a caller may read past the end of the bytes that Start hands out.
    static constexpr std::size_t kPadding = 16;

    // Starts the next line: piece is its bytes up to its end or the end of the buffer, valid
    // until the next call. False at the end of the source.
    bool Next(std::string_view& piece);

    // Starts the next line for a caller that finds its end itself: rest is all the bytes at hand
    // from the line's start on, followed by kPadding bytes that may be read but are none of the
    // source's. Then EndLineAt ends the line where a CR or LF of rest is, or FirstPiece hands it
    // out as Next does. False at the end of the source.
    bool Start(std::string_view& rest) {
        // Most lines start within the buffer, after a CR LF: taken here, without a call.
        if (skipLf && position < filled) {
            skipLf = false;
            if (buffer[position] == '\n') ++position;
        }
        if (position == filled) return StartAfterBuffer(rest);
        ++lineNumber;
        lineBytes = 0;
        rest = std::string_view(buffer.get() + position, filled - position);
        return true;
    }
    // The line that Start started ends at length, where rest holds a CR or LF.
    void EndLineAt(std::size_t length) { Take(length, false); }
    std::string_view FirstPiece() { return Piece(); }
    // Whether the line has bytes beyond the piece handed out last; then More gives the next
    // piece (possibly empty).
    bool LineContinues() const { return continues; }
    void More(std::string_view& piece);

    // The next line whole, for callers that want a copy; false at the end of the source.
    bool Next(std::string& line);

    // Skips what is left of the line, without the line limit: a reader that goes on past a line
    // that failed keeps none of its bytes.
    void SkipRestOfLine();
    // Whether the source has failed: a failure of the reading itself, never one of a line.
    bool SourceFailed() const { return sourceFailed; }

    // The number of the line that Next started last.
    std::uint64_t LineNumber() const { return lineNumber; }

private:
    // Start where the buffer holds no more bytes.
    bool StartAfterBuffer(std::string_view& rest);
    [[noreturn]] void FailTooLong() const;
    // Reads the next bytes, for the line numbered line.
    bool Fill(std::uint64_t line);
    const char* FindLineEnd(const char* start, const char* stop);
    // The bytes from position up to the line's end or the buffer's.
    std::string_view Piece();
    // Hands out the length bytes from position, which end the line unless lineContinues.
    std::string_view Take(std::size_t length, bool lineContinues) {
        const char* start = buffer.get() + position;
        position += length;
        lineBytes += length;
        continues = lineContinues;
        if (!continues) {
            skipLf = buffer[position] == '\r';
            ++position;
        }
        // The reader is left at the line's next piece, so that a line that failed can be
        // skipped.
        if (lineBytes > maxLineBytes && !skipping) FailTooLong();
        return std::string_view(start, length);
    }

    ByteSource& source;
    std::size_t maxLineBytes;
    // The bytes read, and kPadding bytes after them, set to 0 after each read. Only the bytes
    // read are ever written: a small file touches a page or two of the buffer, not all of it.
    std::unique_ptr<char[]> buffer;
    std::size_t capacity;  // the bytes that one read may fill
    std::size_t position = 0;
    std::size_t filled = 0;
    bool atEnd = false;
    std::size_t nextLf = 0;  // where the last search for a LF in the buffer ended
    bool nextLfKnown = false;
    bool skipLf = false;  // the last line ended in CR, so a LF right after it belongs to it
    bool continues = false;
    std::size_t lineBytes = 0;  // of the line started last, handed out so far
    bool skipping = false;      // in SkipRestOfLine
    bool sourceFailed = false;
    std::uint64_t lineNumber = 0;
};
