// Program start: one main window, its message loop, and the end of the program when it closes.
#include <windows.h>
#include <objidl.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include "app/Unit1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

    int exitCode = 0;
    {
        TForm1 form;
        Form1 = &form;
        if (form.Create(instance)) {
            form.Show();
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                if (form.PreTranslateMessage(msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            exitCode = static_cast<int>(msg.wParam);
        } else {
            exitCode = 1;
        }
        Form1 = nullptr;
    }

    Gdiplus::GdiplusShutdown(gdiplusToken);
    return exitCode;
}
