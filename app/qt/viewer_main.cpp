// horomine-report-viewer REPORT: shows a check report maximised, until its window is closed.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/qt/form1.h"
#include "app/qt/report_viewer.h"

int main(int argc, char** argv) {
    // Before the application, which cannot be made without a display.
    if (argc != 2) {
        std::fputs("使い方：horomine-report-viewer REPORT\n", stderr);
        return 2;
    }
    // The argument is taken as the system gave it, byte for byte, before Qt reads the command
    // line for options of its own.
    const std::filesystem::path reportPath(argv[1]);
    QApplication application(argc, argv);
    UseJapaneseQtTexts(application);
    QApplication::setFont(WindowFont());
    try {
        ReportViewer viewer{reportPath};
        viewer.showMaximized();
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QString::fromUtf8(kToolTitle),
                              QString::fromUtf8(error.what()));
        return 1;
    }
}
