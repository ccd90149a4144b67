// horomine-checker: the tool's window, from start to close.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/qt/form1.h"
#include "app/qt/window_environment.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    UseJapaneseQtTexts(application);
    // Message boxes and the file dialog use the window's font too.
    QApplication::setFont(WindowFont());
    QApplication::setWindowIcon(ProgramIcon());
    try {
        SystemWindowEnvironment environment;
        QtDesktop desktop;
        Form1 window(environment, desktop);
        window.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        // A window that cannot be made ends the program with its message, not a crash.
        QMessageBox::critical(nullptr, QString::fromUtf8(kToolTitle),
                              QString::fromUtf8(StartFailureMessage(error.what())));
        return 1;
    }
}
