// The report viewer: a CP932 report decoded and shown read-only.
#include "app/report_viewer.h"

#include <QTest>
#include <filesystem>
#include <string>

#include "scenario/check_error.h"
#include "scenario/os_error.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDataFolder = fs::path(TEST_DATA_DIR) / "cli";

// The UTF-8 text of a golden file with its CR LF line breaks as the viewer shows them.
QString Shown(const std::string& utf8) {
    QString text = QString::fromStdString(utf8);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString FailureOf(const fs::path& path) {
    try {
        ReportViewer viewer(path);
    } catch (const CheckError& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no failure");
}

}  // namespace

class ReportViewerTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheDecodedReportReadOnly() {
        TempFolder temp;
        fs::path report = temp.Path() / "check.txt";
        WriteFileBytes(report, ReadFileBytes(kDataFolder / "findings.expected.report"));
        ReportViewer viewer(report);
        QCOMPARE(viewer.toPlainText(), Shown(ReadFileBytes(kDataFolder / "findings.expected.txt")));
        QCOMPARE(viewer.windowTitle(), QString::fromUtf8("check.txt - ほろみねチェッカー"));
        QVERIFY(viewer.isReadOnly());
    }

    void everyLineEndIsOneBreak() {
        QCOMPARE(DecodeReportText(Cp932("一\r\n二\r三\n四")), QString::fromUtf8("一\n二\n三\n四"));
    }

    void unreadableReportsFail() {
        TempFolder temp;
        fs::path missing = temp.Path() / "check.txt";
        QCOMPARE(FailureOf(missing),
                 QString::fromStdString(
                     "レポート「" + missing.string() + "」を開けません：" +
                     DescribeOsError(std::make_error_code(std::errc::no_such_file_or_directory))));
        fs::path broken = temp.Path() / "broken.txt";
        WriteFileBytes(broken, "ok\r\n\x81\x7f");
        QCOMPARE(FailureOf(broken),
                 QString::fromUtf8("レポートに Shift_JIS（CP932）として読めないバイト列があります"
                                   "（5バイト目：0x81 0x7F）。"));
    }
};

QTEST_MAIN(ReportViewerTest)
#include "report_viewer_test.moc"
