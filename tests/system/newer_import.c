// A program that imports a function Windows 7 lacks, for the import check to refuse.
#include <windows.h>

// Declared here: the headers hide it while the build targets Windows 7.
__declspec(dllimport) UINT WINAPI GetDpiForWindow(HWND window);

int main(void) { return (int)GetDpiForWindow(GetDesktopWindow()); }
