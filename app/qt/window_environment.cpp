// The real desktop behind the window: Qt's dialogs, the executable's folder, the report viewer.
#include "app/qt/window_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "output/viewer.h"

std::optional<QString> DesktopEnvironment::ChooseFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void DesktopEnvironment::ShowMessage(QWidget* parent, QMessageBox::Icon icon,
                                     const QString& caption, const QString& text) {
    // The messages break their lines with CR LF, which a Qt label would show as two breaks.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, caption, shown, QMessageBox::Ok, parent);
    box.exec();
}

std::filesystem::path DesktopEnvironment::ProgramFolder() {
    return PathOfText(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

void DesktopEnvironment::StartViewer(const std::filesystem::path& reportPath) {
#ifdef _WIN32
    StartNotepad(reportPath);
#else
    // The viewer is installed beside the program and started by its full path, never through
    // PATH or a shell; the report path is its one argument, whatever characters it holds.
    StartDetached(ProgramFolder() / kReportViewerProgram, {reportPath.native()});
#endif
}

std::filesystem::path PathOfText(const QString& text) {
#ifdef _WIN32
    return std::filesystem::path(text.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

QString TextOfPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}
