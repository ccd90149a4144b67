// Choosing where the command line's report goes, and writing it there.
#include "cli/destination.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "cli/platform.h"
#include "output/file_identity.h"
#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "scenario/text.h"

namespace {

// As many links as Linux follows in one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

std::string DescriptorName(int descriptor) {
    return descriptor == kStandardError ? "標準エラー出力" : "標準出力";
}

// How bytes go into a descriptor: as they are (WriteAll), or as text (WriteText).
using DescriptorWrite = std::error_code (*)(int descriptor, std::string_view bytes);

// Writes bytes into the descriptor; where that fails, failureHead and the system's reason.
std::optional<std::string> FailureOfWrite(int descriptor, std::string_view bytes,
                                          std::string_view failureHead, DescriptorWrite write) {
    if (std::error_code error = write(descriptor, bytes)) {
        return std::string(failureHead) + DescribeOsError(error);
    }
    return std::nullopt;
}

void WriteToDescriptor(int descriptor, std::string_view bytes, std::string_view failureHead,
                       DescriptorWrite write) {
    if (std::optional<std::string> failure =
            FailureOfWrite(descriptor, bytes, failureHead, write)) {
        throw CheckError(*failure);
    }
}

}  // namespace

std::filesystem::path FileToReplace(const std::filesystem::path& named) {
    std::filesystem::path path = named;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path;
        }
        if (links == kMaxLinks) {
            FailToWrite(named, std::make_error_code(std::errc::too_many_symbolic_link_levels));
        }
        // The link is read here and the report renamed in where it leads, so that the system never
        // tests it as it tests a link that it follows itself: the same test is made here, whatever
        // the system's setting.
        if (LinkProtectedFromThisUser(named, path)) {
            FailToWrite(named, "シンボリックリンク「" + PathText(path) +
                                   "」は、だれでも書き込めるスティッキーなフォルダーにある、"
                                   "ほかのユーザーのリンクなので、たどりません");
        }
        std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) FailToWrite(named, error);
        // A relative target is relative to the link's folder; an absolute one replaces the path.
        path = path.parent_path() / target;
    }
}

std::optional<std::string> StreamOnScenario(int descriptor, const std::filesystem::path& scenario) {
    const std::optional<FileIdentity> scenarioFile = IdentityOf(scenario);
    if (!scenarioFile || IdentityOf(descriptor) != scenarioFile) return std::nullopt;
    return DescriptorName(descriptor) + "がシナリオファイル「" + PathText(scenario) +
           "」と同じファイルです。";
}

Destination FindDestination(const std::optional<std::filesystem::path>& report,
                            const std::filesystem::path& scenario, bool standardOutputTaken) {
    Destination destination;
    if (!report || *report == "-") {
        if (!report) destination.encoding = ReportEncoding::kUtf8;
        return destination;
    }
    const std::filesystem::path& path = *report;
    CheckReportName(path);
    // Before the links are followed for anything else: where the report goes, and whether a link
    // may be followed at all.
    const std::filesystem::path file = FileToReplace(path);
    errno = 0;
    const std::optional<FileIdentity> reportFile = IdentityOf(path);
    if (!reportFile) {
        std::error_code error = LastOsError();
        if (error == std::errc::too_many_symbolic_link_levels) FailToWrite(path, error);
    } else {
        RefuseReportOnScenario(path, scenario);
        // Standard output or error named as a file (/dev/stdout, /proc/self/fd/1, or the file
        // the shell opened for it): writing into the descriptor keeps what the shell's >> or
        // the other writers of that file put there, where replacing the file would lose it.
        for (int descriptor : {kStandardOutput, kStandardError}) {
            if (IdentityOf(descriptor) != reportFile) continue;
            if (descriptor == kStandardOutput && standardOutputTaken) {
                throw CheckError("レポートファイル「" + PathText(path) +
                                 "」は標準出力と同じファイルなので使えません（標準出力には "
                                 "--format json、gnu、tagjump の出力が書かれます）。");
            }
            destination.descriptor = descriptor;
            return destination;
        }
    }
    std::error_code ignored;
    if (IsDeviceOrPipe(std::filesystem::status(path, ignored))) {
        destination.kind = Destination::kDevice;
        destination.path = path;
    } else {
        destination.kind = Destination::kFile;
        destination.path = file;
    }
    return destination;
}

WriteWarning WriteReport(const Destination& destination, const ReportText& report) {
    switch (destination.kind) {
        case Destination::kDescriptor:
            // At the descriptor's own position: its end, where it was opened for appending.
            WriteReportToDescriptor(
                destination.descriptor, report, destination.encoding,
                "レポートを" + DescriptorName(destination.descriptor) + "に書き込めません：");
            break;
        case Destination::kDevice:
            WriteReportIntoDevice(destination.path, report);
            break;
        case Destination::kFile:
            return WriteReportAtomically(destination.path, report);
    }
    return std::nullopt;
}

void WriteReportToDescriptor(int descriptor, const ReportText& report, ReportEncoding encoding,
                             std::string_view failureHead) {
    if (encoding == ReportEncoding::kCp932) {
        ProduceReport(report, encoding, [](std::string_view) {});
    }
    // The text goes as text (characters on a console, else in the run's code page with the
    // platform's line ends); check.txt's bytes go as they are.
    const DescriptorWrite write = encoding == ReportEncoding::kUtf8 ? WriteText : WriteAll;
    ProduceReport(report, encoding, [&](std::string_view bytes) {
        WriteToDescriptor(descriptor, bytes, failureHead, write);
    });
}

void WriteReportIntoDevice(const std::filesystem::path& path, const ReportText& report) {
    // Nothing reaches the device unless the whole report encodes.
    ProduceReport(report, ReportEncoding::kCp932, [](std::string_view) {});
    DeviceFile device(path);
    ProduceReport(report, ReportEncoding::kCp932,
                  [&](std::string_view bytes) { device.Write(bytes); });
    device.Close();
}

std::optional<std::string> TryWriteOutput(std::string_view bytes) {
    return FailureOfWrite(kStandardOutput, bytes,
                          "出力を" + DescriptorName(kStandardOutput) + "に書き込めません：",
                          WriteText);
}

void WriteOutput(std::string_view bytes) {
    if (std::optional<std::string> failure = TryWriteOutput(bytes)) throw CheckError(*failure);
}
