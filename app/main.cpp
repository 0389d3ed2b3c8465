// Program start: the platform's services, one main window, its message loop, and the end of
// the program when the window closes.
#include <windows.h>

#include "app/Unit1.h"
#include "platform/file_system.h"
#include "platform/library_files.h"
#include "platform/messages.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "platform/system_dll.h"
#include "platform/system_state.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before anything can load a DLL by name.
    zorvanta::win32::RestrictDllSearch();

    zorvanta::win32::Win32RegistryFactory registries;
    zorvanta::win32::Win32ProfileReader profile;
    zorvanta::win32::Win32FileSystem files;
    zorvanta::win32::Win32Messages messages;
    zorvanta::win32::Win32SystemState system;
    zorvanta::win32::Win32LibraryFiles library(&zorvanta::win32::LoadSystemDll);
    TForm1 form({registries, profile, files, messages, system, zorvanta::win32::ModuleFileName(), &library});
    int exitCode = 1;
    if (form.Create(instance)) {
        // Boxes shown while the window is visible belong to it; before that they stand alone.
        messages.SetOwner(form.Handle());
        form.Show();
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (form.PreTranslateMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        exitCode = static_cast<int>(msg.wParam);
    }
    return exitCode;
}
