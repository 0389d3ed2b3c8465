#include "platform/system_dll.h"

#include <commctrl.h>

#include <cstring>
#include <string>

namespace zorvanta::win32 {
namespace {

// Windows 7 knows the LOAD_LIBRARY_SEARCH_* flags only with update KB2533623, which brought
// SetDefaultDllDirectories; Windows 8 and later always know them. Null where they are unknown.
auto SetDefaultDllDirectoriesExport() {
    return Export<BOOL(WINAPI*)(DWORD)>(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
}

bool HasSearchFlags() { return SetDefaultDllDirectoriesExport() != nullptr; }

}  // namespace

void RestrictDllSearch() {
    SetDllDirectoryA("");
    if (const auto setDefault = SetDefaultDllDirectoriesExport()) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemDll(const char* name) {
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, n) + L"\\" + std::wstring(name, name + std::strlen(name));
    // The DLL's own imports come from the system folder too; without the search flags the
    // altered search order starts in the DLL's folder and never looks in the program's.
    return LoadLibraryExW(path.c_str(), nullptr,
                          HasSearchFlags() ? LOAD_LIBRARY_SEARCH_SYSTEM32 : LOAD_WITH_ALTERED_SEARCH_PATH);
}

bool InitSystemCommonControls(DWORD classes) {
    // Kept loaded: the registered classes live in it.
    HMODULE comctl32 = LoadSystemDll("comctl32.dll");
    if (!comctl32) return false;
    const auto init = Export<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(comctl32, "InitCommonControlsEx");
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = classes;
    return init && init(&icc);
}

}  // namespace zorvanta::win32
