// Stands in for a running simulator: a process named fsx.exe that waits to be ended.
#include <windows.h>

int main() {
    Sleep(120000);  // ends by itself should a test fail to end it
    return 0;
}
