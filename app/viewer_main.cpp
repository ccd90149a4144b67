// horomine-report-viewer REPORT: shows a check report maximised, until its window is closed.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/form1.h"
#include "app/report_viewer.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    UseJapaneseQtTexts(application);
    QApplication::setFont(WindowFont());
    if (argc != 2) {
        std::fputs("使い方：horomine-report-viewer REPORT\n", stderr);
        return 2;
    }
    try {
        // The argument is taken as the system gave it, byte for byte.
        ReportViewer viewer{std::filesystem::path(argv[1])};
        viewer.showMaximized();
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QString::fromUtf8(kToolTitle),
                              QString::fromUtf8(error.what()));
        return 1;
    }
}
