// The reader streams: memory while reading stays bounded by the chunk and the longest line,
// however long the scenario; memory that runs out fails the run cleanly. Built as a program of
// its own, since it counts, and can refuse, every allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "output/run_check.h"
#include "scenario/line_reader.h"
#include "scenario/scenario_reader.h"
#include "tests/fake_host.h"
#include "tests/test_support.h"

namespace {

std::atomic<std::size_t> allocated{0};
std::atomic<std::size_t> peak{0};
// An allocation that would take the total past this fails, as it would on a full machine.
std::atomic<std::size_t> ceiling{~std::size_t{0}};

// Each block starts with its size, so that a delete without one still counts right.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* CountedAllocate(std::size_t size) {
    if (size > ceiling.load() - std::min(ceiling.load(), allocated.load())) {
        throw std::bad_alloc();
    }
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    std::size_t now = allocated += size;
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void CountedFree(void* pointer) {
    if (pointer == nullptr) return;
    void* block = static_cast<char*>(pointer) - kHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    allocated -= size;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The most memory allocated at any time while read ran, above what was allocated before.
template <typename Read>
std::size_t PeakDuring(Read read) {
    const std::size_t before = allocated.load();
    peak = before;
    read();
    return peak.load() - before;
}

// Hands out size bytes of the given text repeated, made up as they are read: no file, and no
// copy of the whole in memory.
class RepeatingSource : public ByteSource {
public:
    RepeatingSource(std::string block, std::size_t size) : block(std::move(block)), left(size) {}
    std::size_t Read(char* buffer, std::size_t size, std::uint64_t) override {
        std::size_t count = 0;
        while (count < size && left > 0) {
            std::size_t piece = std::min({size - count, left, block.size() - offset});
            std::memcpy(buffer + count, block.data() + offset, piece);
            count += piece;
            left -= piece;
            offset = (offset + piece) % block.size();
        }
        return count;
    }

private:
    std::string block;
    std::size_t left;
    std::size_t offset = 0;
};

TEST(ReaderMemory, HundredsOfMegabytesOfLinesNeedNoMoreThanAFewMegabytes) {
    // Every kind of line that adds no row: comments, blank lines, openers closed at once, stray
    // keys and braces, Title and BGM lines, a continued line, Japanese text.
    const std::string block = Cp932(
        "// コメント行、読み飛ばされる\r\n"
        "   \t  \r\n"
        "Shiro {\r\n}\r\n"
        "Unknown: key, with, \"quoted\", fields\r"
        "Title: 出陣\n"
        "BGM: \"haru.mid\"\r\n"
        "Daimyou {\r\n}, trailing\r\n"
        "x, continued &+\r\n"
        "Shiro {\r\n"
        "}\r\n");
    const std::size_t size = 256 * kMiB;
    const std::size_t lines = size / block.size();
    ScenarioTables tables;
    std::size_t used = PeakDuring([&] {
        RepeatingSource source(block, lines * block.size());
        tables = ReadScenarioFrom(source);
    });
    EXPECT_EQ(tables.bgmCount, static_cast<std::int32_t>(lines));
    EXPECT_TRUE(tables.shiroTable.empty() && tables.daimyouTable.empty());
    EXPECT_LT(used, 4 * kMiB);
}

TEST(ReaderMemory, LongLineNeedsAFewTimesItsLength) {
    const std::size_t length = 64 * kMiB;
    // A daimyo's name of 64 MiB: its text is held once, in the line's buffer, which the table
    // takes over. Counted here, the buffer's old and new room while it grows are both there.
    // Made before the count starts: the scenario itself is not counted as read.
    const std::string scenario = "Daimyou {\r\nD1," + std::string(length, 'n') + "\r\n}\r\n";
    ScenarioTables tables;
    std::size_t used = PeakDuring([&] {
        MemorySource source(scenario);
        tables = ReadScenarioFrom(source);
    });
    ASSERT_EQ(tables.daimyouTable.size(), 1u);
    EXPECT_EQ(tables.daimyouTable[0].daimyouName.size(), length);
    EXPECT_LT(used, 3 * length);
}

// Memory that runs out is one more failure of the run: the message, and the earlier report kept.
TEST(ReaderMemory, RunThatRunsOutOfMemoryFailsAndKeepsTheEarlierReport) {
    TempFolder temp;
    const std::filesystem::path scenario = temp.Path() / "long line.snr";
    const std::filesystem::path report = temp.Path() / "check.txt";
    WriteFileBytes(scenario, "Daimyou {\r\nD1," + std::string(16 * kMiB, 'n') + "\r\n}\r\n");
    WriteFileBytes(report, "the last good report");
    FakeHost host(temp.Path());
    ReportText text;
    ceiling = allocated.load() + 8 * kMiB;
    const bool succeeded = RunCheck(scenario, host, text, host.FailureBox());
    ceiling = ~std::size_t{0};
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(host.failures,
              std::vector<std::string>{"チェックに失敗しました。\r\nメモリが足りません。"});
    EXPECT_EQ(ReadFileBytes(report), "the last good report");
    EXPECT_EQ(FolderEntries(temp.Path()), (std::vector<std::string>{"check.txt", "long line.snr"}));
}

}  // namespace
