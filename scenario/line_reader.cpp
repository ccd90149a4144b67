// Reads a scenario's bytes as lines.
#include "scenario/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "scenario/check_error.h"
#include "scenario/file_reading.h"

namespace {

constexpr std::string_view kScenarioFile = "シナリオファイル";

}  // namespace

FileSource::FileSource(const std::filesystem::path& path, ReadCall read)
    : path(path), read(std::move(read)) {
    errno = 0;
    file = OpenForReading(path);
    if (file == nullptr) FailToOpen(kScenarioFile, path);
}

FileSource::~FileSource() { std::fclose(file); }

std::size_t FileSource::Read(char* buffer, std::size_t size, std::uint64_t line) {
    if (pending) FailAtLine(line, ReadFailureText(kScenarioFile, path, pending));
    const BytesRead result = ReadFull(file, buffer, size, read);
    if (result.error) {
        if (result.count == 0) {
            if (!anyRead) FailToRead(kScenarioFile, path, result.error);
            FailAtLine(line, ReadFailureText(kScenarioFile, path, result.error));
        }
        pending = result.error;
    }
    anyRead = anyRead || result.count > 0;
    return result.count;
}

std::size_t MemorySource::Read(char* buffer, std::size_t size, std::uint64_t) {
    std::size_t count = std::min(size, bytes.size());
    std::memcpy(buffer, bytes.data(), count);
    bytes.remove_prefix(count);
    return count;
}

LineReader::LineReader(ByteSource& source, std::size_t chunkSize, std::size_t maxLineBytes)
    : source(source),
      maxLineBytes(maxLineBytes),
      buffer(std::make_unique_for_overwrite<char[]>((chunkSize == 0 ? 1 : chunkSize) + kPadding)),
      capacity(chunkSize == 0 ? 1 : chunkSize) {}

// The first CR or LF at or after start. memchr finds each much faster than a loop over the
// bytes; the LF found last is remembered, so that a file of lone CRs is not searched to the end
// of the buffer for a LF once per line.
const char* LineReader::FindLineEnd(const char* start, const char* stop) {
    const auto from = static_cast<std::size_t>(start - buffer.get());
    if (!nextLfKnown || nextLf < from) {
        const void* lf = std::memchr(start, '\n', static_cast<std::size_t>(stop - start));
        nextLf = lf != nullptr
                     ? static_cast<std::size_t>(static_cast<const char*>(lf) - buffer.get())
                     : filled;
        nextLfKnown = true;
    }
    const void* cr = std::memchr(start, '\r', nextLf - from);
    return cr != nullptr ? static_cast<const char*>(cr) : buffer.get() + nextLf;
}

bool LineReader::Fill(std::uint64_t line) {
    if (atEnd) return false;
    try {
        filled = source.Read(buffer.get(), capacity, line);
    } catch (...) {
        sourceFailed = true;
        throw;
    }
    std::memset(buffer.get() + filled, 0, kPadding);
    position = 0;
    nextLfKnown = false;
    if (filled == 0) atEnd = true;
    return filled > 0;
}

bool LineReader::Next(std::string& line) {
    std::string_view piece;
    line.clear();
    if (!Next(piece)) return false;
    line.assign(piece);
    while (continues) {
        More(piece);
        line.append(piece);
    }
    return true;
}

bool LineReader::Next(std::string_view& piece) {
    piece = {};
    std::string_view rest;
    if (!Start(rest)) return false;
    piece = Piece();
    return true;
}

bool LineReader::StartAfterBuffer(std::string_view& rest) {
    rest = {};
    if (!Fill(lineNumber + 1)) return false;
    // Start again in the bytes just read: a LF at their start may end the line before, and a
    // CR LF at the very end of the source is no line of its own.
    return Start(rest);
}

void LineReader::More(std::string_view& piece) {
    piece = {};
    if (position == filled && !Fill(lineNumber)) {
        continues = false;
        return;
    }
    piece = Piece();
}

std::string_view LineReader::Piece() {
    const char* start = buffer.get() + position;
    const char* stop = buffer.get() + filled;
    const char* end = FindLineEnd(start, stop);
    return Take(static_cast<std::size_t>(end - start), end == stop);
}

void LineReader::FailTooLong() const {
    FailAtLine(lineNumber,
               "行の長さが上限の" + std::to_string(maxLineBytes) + "バイトを超えます。");
}

void LineReader::SkipRestOfLine() {
    skipping = true;
    std::string_view piece;
    while (continues) More(piece);
    skipping = false;
}
