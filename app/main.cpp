// Program start: one main window, its message loop, and the end of the program when it closes.
#include <windows.h>

#include "app/Unit1.h"
#include "app/system_dll.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before anything can load a DLL by name.
    zorvanta::win32::RestrictDllSearch();
    TForm1 form;
    Form1 = &form;
    int exitCode = 1;
    if (form.Create(instance)) {
        form.Show();
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (form.PreTranslateMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        exitCode = static_cast<int>(msg.wParam);
    }
    Form1 = nullptr;
    return exitCode;
}
