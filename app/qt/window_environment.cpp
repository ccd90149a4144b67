// The real desktop behind the Qt window: Qt's dialogs and message boxes, and its busy pointer.
#include "app/qt/window_environment.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

std::optional<QString> SystemWindowEnvironment::ChooseFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void SystemWindowEnvironment::ShowMessage(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& caption, const QString& text) {
    // The messages break their lines with CR LF, which a Qt label would show as two breaks.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, caption, shown, QMessageBox::Ok, parent);
    box.exec();
}

void QtDesktop::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The run does not return to the event loop, so the pointer is handed to the display
        // now; input stays queued until the run ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

std::filesystem::path PathOfText(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

QString TextOfPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}
