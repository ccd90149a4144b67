// The report viewer of systems without Notepad: a CP932 report shown read-only in a window.
#include "app/qt/report_viewer.h"

#include <QFontMetricsF>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/qt/form1.h"
#include "app/qt/window_environment.h"
#include "scenario/check_error.h"
#include "scenario/cp932.h"
#include "scenario/os_error.h"
#include "scenario/text.h"

namespace {

std::string ReadWholeFile(const std::filesystem::path& path) {
    auto closer = [](std::FILE* file) { std::fclose(file); };
    std::unique_ptr<std::FILE, decltype(closer)> file(std::fopen(path.c_str(), "rb"), closer);
    if (!file) {
        throw CheckError("レポート「" + PathText(path) + "」を開けません：" +
                         DescribeOsError(LastOsError()));
    }
    std::string bytes;
    char buffer[1 << 16];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) {
        throw CheckError("レポート「" + PathText(path) + "」を読み込めません：" +
                         DescribeOsError(LastOsError()));
    }
    return bytes;
}

// A fixed-width Japanese font, as a text viewer shows a report whose columns are TABs.
QFont ViewerFont() {
    return JapaneseFont(
        {"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP", "BIZ UDGothic"}, 11,
        FontPitch::Fixed);
}

}  // namespace

QString DecodeReportText(std::string_view bytes) {
    Cp932Decoder decoder;
    std::string text;
    if (std::optional<std::size_t> bad = decoder.Decode(bytes, text)) {
        throw CheckError("レポートに Shift_JIS（CP932）として読めないバイト列があります（" +
                         std::to_string(*bad + 1) + "バイト目：" + DescribeBytes(bytes, *bad) +
                         "）。");
    }
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(u'\r'), QChar(u'\n'));
    return shown;
}

ReportViewer::ReportViewer(const std::filesystem::path& reportPath) {
    setWindowTitle(ViewerCaption(reportPath));
    setWindowIcon(ProgramIcon());
    setFont(ViewerFont());
    setReadOnly(true);
    // Lines are shown whole, as the report has them; long ones scroll sideways.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A TAB reaches the next multiple of eight characters, as in Notepad.
    // The character's width is fractional at most sizes; rounded, eight of them miss the column.
    setTabStopDistance(8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setPlainText(DecodeReportText(ReadWholeFile(reportPath)));
    resize(800, 600);
}

QString ViewerCaption(const std::filesystem::path& reportPath) {
    return TextOfPath(reportPath.filename()) + QStringLiteral(" - ") +
           QString::fromUtf8(kToolTitle);
}
