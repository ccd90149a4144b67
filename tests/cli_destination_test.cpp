// The command line's writes of the report into an open descriptor: in pieces, all or nothing of
// a report that CP932 cannot hold, and the system's reason for a write that fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/destination.h"
#include "output/report_file_steps.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// A report of several pieces, whose lines cross the pieces' ends inside their characters.
ReportText ReportOfSeveralPieces() {
    ReportText report;
    while (report.text.size() < 3 * ReportPieceSize())
        report.text += "S01\t城がない大名　一二三\r\n";
    report.text += "終わり";
    return report;
}

TEST(CliDestination, ReportIntoADescriptorIsWrittenInPiecesOrNotAtAll) {
    TempFolder temp;
    const fs::path output = temp.Path() / "output";
    const ReportText report = ReportOfSeveralPieces();
    ReportText unencodable = report;
    unencodable.text += "¦";
    struct Case {
        const char* name;
        const ReportText& report;
        ReportEncoding encoding;
        std::string bytes;
        std::string message;
    };
    // The UTF-8 text keeps the report's line ends on Linux, as check.txt's bytes have them.
    const auto lines = [](const std::string& text) { return text + "\r\n"; };
    const Case kCases[] = {
        {"UTF-8", report, ReportEncoding::kUtf8, lines(report.text), ""},
        {"CP932", report, ReportEncoding::kCp932, EncodeReport(report), ""},
        {"UTF-8 keeps what CP932 lacks", unencodable, ReportEncoding::kUtf8,
         lines(unencodable.text), ""},
        {"CP932 writes nothing when a character lacks a code", unencodable, ReportEncoding::kCp932,
         "", "レポートに Shift_JIS（CP932）で書けない文字「¦」があります。"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        int descriptor = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(descriptor, 0);
        try {
            WriteReportToDescriptor(descriptor, c.report, c.encoding, "レポートを書き込めません：");
            EXPECT_EQ(c.message, "");
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        close(descriptor);
        EXPECT_TRUE(ReadFileBytes(output) == c.bytes) << "the written bytes differ";
    }
    // The failure names the system's reason after the caller's words.
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    try {
        WriteReportToDescriptor(full, report, ReportEncoding::kUtf8, "レポートを書き込めません：");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "レポートを書き込めません：ディスクの空き容量が足りません");
    }
    close(full);
}

}  // namespace
