// Writing the report file: encoded in CP932, replaced only by a complete new file. The parts that
// every platform shares; the files themselves are made in report_file_posix.cpp and
// report_file_win32.cpp.
#include "output/report_file.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>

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
    void Create(ReplacementFile& file, TemporaryKind kind) override { file.Create(kind); }
    std::error_code Mark(ReplacementFile& file) override { return file.Mark(); }
    std::error_code Keep(ReplacementFile& file, KeptAttribute attribute) override {
        return file.Keep(attribute);
    }
    void Write(ReplacementFile& file, std::string_view bytes) override { file.Write(bytes); }
    void Flush(ReplacementFile& file) override { file.Flush(); }
    bool Name(ReplacementFile& file) override { return file.Name(); }
    void Rename(ReplacementFile& file) override { file.Rename(); }
    std::error_code FlushFolder(ReplacementFile& file) override { return file.FlushFolder(); }
};

// Whether an attribute could not be kept because the file system or the process's rights have
// no such thing (a FAT drive through FUSE says ENOSYS): the new file then has the attributes the
// file system gives it.
bool AttributeNotKeptByTheFileSystem(const std::error_code& error) {
    return error == std::errc::function_not_supported ||
           error == std::errc::operation_not_supported || error == std::errc::not_supported ||
           error == std::errc::invalid_argument || error == std::errc::operation_not_permitted;
}

// The replaced file's owner, group and permission bits, as far as they can be kept.
void KeepAttributes(ReplacementFile& file, ReplaceSteps& steps) {
    std::error_code error = steps.Keep(file, KeptAttribute::kOwnerAndGroup);
    // Only root may give a file away; the group alone may still be ours to give.
    if (error == std::errc::operation_not_permitted) {
        error = steps.Keep(file, KeptAttribute::kGroup);
    }
    if (error && !AttributeNotKeptByTheFileSystem(error)) FailToWrite(file.Target(), error);
    // After the owner, whose change may clear the set-user-ID and set-group-ID bits.
    error = steps.Keep(file, KeptAttribute::kMode);
    if (error && !AttributeNotKeptByTheFileSystem(error)) FailToWrite(file.Target(), error);
}

// Writes what produce hands over into a temporary of kind and puts it in path's place; false,
// with path as it was, where the temporary could not be given a name to rename.
bool ReplaceOnce(const std::filesystem::path& path, ReplaceSteps& steps,
                 const std::function<void(const PieceSink&)>& produce, TemporaryKind kind,
                 WriteWarning& warning) {
    ReplacementFile file(path);
    steps.Create(file, kind);
    // A temporary left unmarked is written all the same, only never taken for one that an ended
    // run left: a file system without user attributes, or a umask that leaves the owner no write
    // permission (which setting one needs), still gets its report.
    if (std::error_code error = steps.Mark(file);
        error && !AttributeNotKeptByTheFileSystem(error) && error != std::errc::permission_denied) {
        FailToWrite(file.Target(), error);
    }
    KeepAttributes(file, steps);
    produce([&](std::string_view bytes) { steps.Write(file, bytes); });
    steps.Flush(file);
    if (!steps.Name(file)) return false;
    steps.Rename(file);
    // The new file is in place, so the write has succeeded whatever the folder's flush says.
    if (std::error_code error = steps.FlushFolder(file)) {
        warning = "レポートファイル「" + PathText(path) +
                  "」は書き込みましたが、フォルダーをディスクに書き出せませんでした：" +
                  DescribeOsError(error);
    }
    return true;
}

// Writes what produce hands over into a replacement for path, then puts it in path's place.
WriteWarning ReplaceWith(const std::filesystem::path& path, ReplaceSteps& steps,
                         const std::function<void(const PieceSink&)>& produce) {
    CheckReportName(path);
    WriteWarning warning;
    if (ReplaceOnce(path, steps, produce, TemporaryKind::kUnnamedWherePossible, warning)) {
        return warning;
    }
    // The unnamed file could not be named (without /proc, and without the privilege that naming
    // it by its descriptor takes, or where another file took the name it was marked with): its
    // bytes are made once more, into a named temporary.
    if (ReplaceOnce(path, steps, produce, TemporaryKind::kNamed, warning)) return warning;
    throw std::logic_error("a named temporary needs no name");
}

}  // namespace

[[noreturn]] void FailToWrite(const std::filesystem::path& path, std::string_view reason) {
    throw CheckError("レポートファイル「" + PathText(path) + "」に書き込めません：" +
                     std::string(reason));
}

[[noreturn]] void FailToWrite(const std::filesystem::path& path, const std::error_code& error) {
    FailToWrite(path, DescribeOsError(error));
}

void CheckReportName(const std::filesystem::path& path) {
    if (path.empty()) FailToWrite(path, "名前がありません");
    const std::filesystem::path name = path.filename();
    if (name.empty() || name == "." || name == "..") {
        FailToWrite(path, std::make_error_code(std::errc::is_a_directory));
    }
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

bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view kHead = ".hc-";
    constexpr std::string_view kTail = ".tmp";
    constexpr std::size_t kDigits = 16;
    if (name.size() != kHead.size() + kDigits + kTail.size() || !name.starts_with(kHead) ||
        !name.ends_with(kTail)) {
        return false;
    }
    for (char c : name.substr(kHead.size(), kDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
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

WriteWarning WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                 ReplaceSteps& steps) {
    return ReplaceWith(path, steps, [&](const PieceSink& sink) { sink(bytes); });
}

WriteWarning WriteReportAtomically(const std::filesystem::path& path, const ReportText& report,
                                   ReplaceSteps& steps) {
    return ReplaceWith(path, steps, [&](const PieceSink& sink) {
        ProduceReport(report, ReportEncoding::kCp932, sink);
    });
}
