// horomine-checker: the tool's window, from start to close.
#include <QApplication>

#include "app/qt/form1.h"
#include "app/qt/window_environment.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    UseJapaneseQtTexts(application);
    // Message boxes and the file dialog use the window's font too.
    QApplication::setFont(WindowFont());
    QApplication::setWindowIcon(ProgramIcon());
    SystemWindowEnvironment environment;
    QtDesktop desktop;
    Form1 window(environment, desktop);
    window.show();
    return QApplication::exec();
}
