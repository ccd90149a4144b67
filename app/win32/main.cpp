// horomine-checker on Windows: the tool's window, from start to close.
#include <windows.h>

#include <commctrl.h>

#include "app/win32/form1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    SystemWin32Environment environment;
    Win32Desktop desktop;
    return RunProgram(environment, desktop, showCommand);
}
