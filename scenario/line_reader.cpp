// Reads a scenario's bytes as lines.
#include "scenario/line_reader.h"

#include <cerrno>
#include <cstring>

#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "scenario/text.h"

namespace {

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

FileSource::FileSource(const std::filesystem::path& path) : path(path) {
    errno = 0;
    file = OpenForReading(path);
    if (file == nullptr) {
        throw CheckError("シナリオファイル「" + PathText(path) + "」を開けません：" +
                         DescribeOsError(LastOsError()));
    }
}

FileSource::~FileSource() { std::fclose(file); }

std::size_t FileSource::Read(char* buffer, std::size_t size) {
    errno = 0;
    std::size_t count = std::fread(buffer, 1, size, file);
    if (count == 0 && std::ferror(file)) {
        throw CheckError("シナリオファイル「" + PathText(path) + "」を読み込めません：" +
                         DescribeOsError(LastOsError()));
    }
    return count;
}

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
    std::size_t count = std::min(size, bytes.size());
    std::memcpy(buffer, bytes.data(), count);
    bytes.remove_prefix(count);
    return count;
}

LineReader::LineReader(ByteSource& source, std::size_t chunkSize)
    : source(source), buffer(chunkSize == 0 ? 1 : chunkSize) {}

bool LineReader::Fill() {
    if (atEnd) return false;
    filled = source.Read(buffer.data(), buffer.size());
    position = 0;
    if (filled == 0) atEnd = true;
    return filled > 0;
}

bool LineReader::Next(std::string& line) {
    line.clear();
    bool any = false;  // a line exists once a byte or a line end has been seen
    while (true) {
        if (position == filled && !Fill()) {
            if (any) ++lineNumber;
            return any;
        }
        if (skipLf) {
            skipLf = false;
            if (buffer[position] == '\n') {
                ++position;
                continue;
            }
        }
        const char* start = buffer.data() + position;
        std::size_t available = filled - position;
        const char* end = start;
        const char* stop = start + available;
        while (end != stop && *end != '\n' && *end != '\r') ++end;
        line.append(start, static_cast<std::size_t>(end - start));
        position += static_cast<std::size_t>(end - start);
        any = true;
        if (end != stop) {
            skipLf = *end == '\r';
            ++position;
            ++lineNumber;
            return true;
        }
    }
}
