#pragma once
// DLLs only from the system folder. The program may run with administrator rights, so a DLL
// dropped beside it or into the current folder must never run inside it: the exe imports only
// DLLs that Windows always takes from the system folder, and loads anything else itself, by
// full path.
#include <windows.h>

namespace zorvanta::win32 {

// Takes the current folder and, where Windows allows it, the program's folder out of the
// search for DLLs loaded later. First thing in WinMain.
void RestrictDllSearch();

// A DLL from the system folder, by full path; null when it cannot be loaded.
HMODULE LoadSystemDll(const char* name);

// A function of a loaded module, looked up rather than imported, so that the program still
// starts on a Windows that lacks it; null when the module is null or has no such export.
template <typename Fn>
Fn Export(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Registers the common controls' window classes (ICC_* flags) from the system folder's
// comctl32; false when it cannot, and the caller goes on without them.
bool InitSystemCommonControls(DWORD classes);

}  // namespace zorvanta::win32
