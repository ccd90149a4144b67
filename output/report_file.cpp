// Writing the report file: encoded in CP932, replaced only by a complete new file. The parts that
// every platform shares; the files themselves are made in report_file_posix.cpp and
// report_file_win32.cpp.
#include "output/report_file.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>

#include "output/report_file_platform.h"
#include "scenario/check_error.h"
#include "scenario/cp932.h"
#include "scenario/os_error.h"
#include "scenario/text.h"

namespace {

// Large enough that writing costs no more than in one piece, small enough to be no matter
// beside the report's own text.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

using PieceSink = std::function<void(std::string_view)>;

// The length of the next piece of text: at most kPieceSize bytes, ending before a UTF-8
// character rather than inside one.
std::size_t NextPieceLength(std::string_view text) {
    if (text.size() <= kPieceSize) return text.size();
    std::size_t length = kPieceSize;
    // A character takes at most four bytes: three continuation bytes to step back over.
    for (int back = 0; back < 3 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80;
         ++back) {
        --length;
    }
    return length;
}

}  // namespace

void ProduceReport(const ReportText& report, ReportEncoding encoding, const PieceSink& sink) {
    std::string_view text = report.text;
    if (encoding == ReportEncoding::kUtf8) {
        for (std::size_t length; !text.empty(); text.remove_prefix(length)) {
            length = NextPieceLength(text);
            sink(text.substr(0, length));
        }
        sink(kLineBreak);
        return;
    }
    Cp932Encoder encoder;
    std::string bytes;
    for (std::size_t length; !text.empty(); text.remove_prefix(length)) {
        length = NextPieceLength(text);
        if (std::optional<std::size_t> bad = encoder.Encode(text.substr(0, length), bytes)) {
            std::string_view character = FirstCharacter(text.substr(*bad));
            throw CheckError("レポートに Shift_JIS（CP932）で書けない文字「" +
                             std::string(character) + "」があります。");
        }
        sink(bytes);
    }
    sink(kLineBreak);
}

namespace {

// The steps as the system takes them, each the replacement file's own.
class SystemSteps final : public ReplaceSteps {
public:
    void Create(ReplacementFile& file) override {
        file.Create(ReplacementFile::Temporary::kUnnamedWherePossible);
    }
    void Write(ReplacementFile& file, std::string_view bytes) override { file.Write(bytes); }
    void Flush(ReplacementFile& file) override { file.Flush(); }
    void Rename(ReplacementFile& file) override { file.Rename(); }
};

// Writes what produce hands over into a replacement for path, then puts it in path's place.
void ReplaceWith(const std::filesystem::path& path, ReplaceSteps& steps,
                 const std::function<void(const PieceSink&)>& produce) {
    ReplacementFile file(path);
    steps.Create(file);
    produce([&](std::string_view bytes) { steps.Write(file, bytes); });
    steps.Flush(file);
    steps.Rename(file);
}

}  // namespace

[[noreturn]] void FailToWrite(const std::filesystem::path& path, std::string_view reason) {
    throw CheckError("レポートファイル「" + PathText(path) + "」に書き込めません：" +
                     std::string(reason));
}

[[noreturn]] void FailToWrite(const std::filesystem::path& path, const std::error_code& error) {
    FailToWrite(path, DescribeOsError(error));
}

void CheckReplaceable(const std::filesystem::path& target,
                      const std::filesystem::file_status& status) {
    // A device, pipe or socket in the report's place is never replaced by a file.
    if (IsDeviceOrPipe(status)) FailToWrite(target, "通常のファイルではありません");
    // The mode's write bits decide, not access(): the answer is then the same for root, for a
    // user and on Windows, whose read-only attribute the library shows as no write bits.
    using std::filesystem::perms;
    constexpr perms kAnyWrite = perms::owner_write | perms::group_write | perms::others_write;
    if (std::filesystem::is_regular_file(status) &&
        (status.permissions() & kAnyWrite) == perms::none) {
        FailToWrite(target, "読み取り専用のファイルです");
    }
}

std::string TemporaryName() {
    static std::mt19937_64 generator{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".hc-%016llx.tmp",
                  static_cast<unsigned long long>(generator()));
    return name;
}

ReplaceSteps& SystemReplaceSteps() {
    static SystemSteps steps;
    return steps;
}

std::size_t ReportPieceSize() { return kPieceSize; }

bool IsDeviceOrPipe(const std::filesystem::file_status& status) {
    switch (status.type()) {
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::fifo:
        case std::filesystem::file_type::socket:
        case std::filesystem::file_type::unknown:
            return true;
        default:
            return false;
    }
}

std::filesystem::path ReportPath(const std::filesystem::path& programFolder) {
    return programFolder / "check.txt";
}

std::string EncodeReport(const ReportText& report) {
    std::string bytes;
    ProduceReport(report, ReportEncoding::kCp932, [&](std::string_view piece) { bytes += piece; });
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         ReplaceSteps& steps) {
    ReplaceWith(path, steps, [&](const PieceSink& sink) { sink(bytes); });
}

void WriteReportAtomically(const std::filesystem::path& path, const ReportText& report,
                           ReplaceSteps& steps) {
    ReplaceWith(path, steps, [&](const PieceSink& sink) {
        ProduceReport(report, ReportEncoding::kCp932, sink);
    });
}
