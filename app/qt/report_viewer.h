// The report viewer of systems without Notepad: a CP932 report shown read-only in a window.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <filesystem>
#include <string_view>

// The report's bytes as text: CP932 decoded, CR LF (and a lone CR or LF) one line break each.
// Throws CheckError on bytes that are not CP932.
QString DecodeReportText(std::string_view bytes);

// A read-only, scrollable window showing the report, captioned with its file name.
class ReportViewer : public QPlainTextEdit {
public:
    // Reads and decodes the report; throws CheckError when it cannot be read or is not CP932.
    explicit ReportViewer(const std::filesystem::path& reportPath);
};

// The caption of the viewer of a report.
QString ViewerCaption(const std::filesystem::path& reportPath);
