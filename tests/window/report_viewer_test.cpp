// The report viewer: a CP932 report decoded and shown read-only.
#include "app/qt/report_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>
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
    // Only the CR LF pairs are changed. A lone CR in a golden file would stay and show up as a
    // difference.
    QString text = QString::fromStdString(utf8);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString FailureOf(const fs::path& path) {
    try {
        // Building the viewer is enough to read and decode the file, so its failures come out of
        // the constructor. An exception other than CheckError is not caught here and fails the
        // test.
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
        // Two golden files hold the same report: the viewer reads the CP932 one, and the UTF-8 one
        // says what it should show.
        QCOMPARE(viewer.toPlainText(), Shown(ReadFileBytes(kDataFolder / "findings.expected.txt")));
        QCOMPARE(viewer.windowTitle(), QString::fromUtf8("check.txt - ほろみねチェッカー"));
        QVERIFY(viewer.isReadOnly());
    }

    // Run under a Japanese locale too, where the installed families go by their Japanese names.
    void reportKeepsItsColumns() {
        if (QLocale::system().language() == QLocale::Japanese) {
            QVERIFY2(QFontDatabase::families().contains(QString::fromUtf8("IPAゴシック")),
                     "IPA Gothic goes by its Japanese name");
        }
        TempFolder temp;
        fs::path report = temp.Path() / "check.txt";
        WriteFileBytes(report, ReadFileBytes(kDataFolder / "findings.expected.report"));
        ReportViewer viewer(report);
        // QFontInfo names the family really in use, which may not be the one that the viewer's
        // font asks for.
        QVERIFY(QFontDatabase::writingSystems(QFontInfo(viewer.font()).family())
                    .contains(QFontDatabase::Japanese));
        // The width of a space stands for one column, which the loop below then puts to the test
        // with the other characters.
        const qreal column = QFontMetricsF(viewer.font()).horizontalAdvance(QLatin1Char(' '));
        QCOMPARE(viewer.tabStopDistance(), 8 * column);

        // A character takes as many columns as its CP932 bytes (the asterisk rules and the
        // half-width kana one, kanji and "■" two), and a TAB reaches the next multiple of eight.
        QTextDocument* document = viewer.document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Asking for the rectangle has the block laid out, so lineAt(0) has a line to give
            // although the viewer is not shown.
            document->documentLayout()->blockBoundingRect(block);
            // Measures the first line of the block, so the positions are right only while a long
            // report line is not wrapped.
            QTextLine line = block.layout()->lineAt(0);
            const QString text = block.text();
            int columns = 0;
            for (int position = 0; position < text.size(); ++position) {
                // CP932 has no character beyond one UTF-16 unit, so the text can be walked unit by
                // unit.
                const std::string bytes = Cp932(QString(text[position]).toStdString());
                // A TAB at column 5 leads to (5 / 8 + 1) * 8 = 8 and one at column 8 to 16, so it
                // moves on by at least one column.
                columns = bytes == "\t" ? (columns / 8 + 1) * 8
                                        : columns + static_cast<int>(bytes.size());
                // Taken from the start of the line, so a small error in each character's width
                // adds up and passes the half pixel allowed below.
                qreal x = line.cursorToX(position + 1) - line.cursorToX(0);
                QVERIFY2(std::abs(x - columns * column) < 0.5,
                         qPrintable(QStringLiteral("%1: column %2 at %3 pixels, not %4")
                                        .arg(text)
                                        .arg(columns)
                                        .arg(x)
                                        .arg(columns * column)));
            }
        }
    }

    void everyLineEndIsOneBreak() {
        // CR LF has to be taken as a pair. Changing CR and LF one by one would put an empty line
        // between the first two characters.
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
        // The letters and the line break are bytes 1 to 4, so the lead byte 0x81 is the fifth, and
        // 0x7F cannot follow it in CP932. The position counts from the start of the report.
        WriteFileBytes(broken, "ok\r\n\x81\x7f");
        QCOMPARE(FailureOf(broken),
                 QString::fromUtf8("レポートに Shift_JIS（CP932）として読めないバイト列があります"
                                   "（5バイト目：0x81 0x7F）。"));
    }
};

QTEST_MAIN(ReportViewerTest)
#include "report_viewer_test.moc"
