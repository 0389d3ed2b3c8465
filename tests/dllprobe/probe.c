/* Stands in for a DLL that someone dropped beside the program or into its working folder.
   Whenever a process loads it, it leaves a marker file, named after the DLL's own file name,
   in the folder that ZV_DLLPROBE_DIR names (or beside itself), holding its own path and the
   loading program's path. It exports nothing: a program importing from it by name fails to
   find what it needs, but the marker is written before that matters. */
#include <windows.h>

static void LeaveMarker(HINSTANCE self) {
    char own[MAX_PATH] = "", host[MAX_PATH] = "", folder[MAX_PATH] = "", marker[2 * MAX_PATH];
    GetModuleFileNameA(self, own, MAX_PATH);
    GetModuleFileNameA(NULL, host, MAX_PATH);
    const char* name = own;
    for (const char* p = own; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;

    const DWORD n = GetEnvironmentVariableA("ZV_DLLPROBE_DIR", folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) {
        lstrcpynA(folder, own, (int)(name - own) + 1);
    } else if (folder[n - 1] != '\\') {
        lstrcatA(folder, "\\");
    }
    lstrcpyA(marker, folder);
    lstrcatA(marker, name);
    lstrcatA(marker, ".loaded");

    /* Appended to, so that loads by several processes all show. */
    const HANDLE file = CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, own, lstrlenA(own), &written, NULL);
    WriteFile(file, " loaded by ", 11, &written, NULL);
    WriteFile(file, host, lstrlenA(host), &written, NULL);
    WriteFile(file, "\r\n", 2, &written, NULL);
    CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) LeaveMarker(self);
    return TRUE;
}
