# What the programs import: DLLs of the system only, and no function newer than Windows 7.

# The only DLLs the program may import. Each is a KnownDLL from Windows 7 on, so Windows always
# takes it from the system folder, never from the program's folder or the current one.
SYSTEM_DLLS=(kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll shlwapi.dll ole32.dll oleaut32.dll
             shell32.dll)

# Functions that Windows 7 lacks (or has only with an update): the program looks them up at run
# time and may never import one, or it would not start there. Wine exports them all, so only
# this list can catch such an import.
NEWER_THAN_WINDOWS_7=(
    # the display's scale
    GetDpiForWindow GetDpiForSystem GetDpiForMonitor GetScaleFactorForMonitor AdjustWindowRectExForDpi
    GetSystemMetricsForDpi SystemParametersInfoForDpi EnableNonClientDpiScaling SetProcessDpiAwareness
    GetProcessDpiAwareness SetProcessDpiAwarenessContext SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext
    GetWindowDpiAwarenessContext GetAwarenessFromDpiAwarenessContext AreDpiAwarenessContextsEqual
    LogicalToPhysicalPointForPerMonitorDPI PhysicalToLogicalPointForPerMonitorDPI
    # the safe DLL search: on Windows 7 only with update KB2533623
    SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory
    # others of Windows 8 and later
    GetSystemTimePreciseAsFileTime CreateFile2 SetThreadDescription GetThreadDescription
)

# The shipped program must be a 32-bit GUI program that needs no MinGW DLL.
check_shipped_exe() {
    local exe="$BUILD/windows-x86/app/ZorvantaConfig.exe"
    file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { echo "not a PE32 GUI program: $exe" >&2; return 1; }
    # A MinGW DLL (libgcc, libstdc++, libwinpthread) is outside the list too.
    check_system_imports i686-w64-mingw32-objdump "$exe" && check_windows7_imports i686-w64-mingw32-objdump "$exe"
}

# The tested 64-bit program imports the same.
check_tested_exe() {
    local exe="$BUILD/windows-x64/app/ZorvantaConfig.exe"
    check_system_imports x86_64-w64-mingw32-objdump "$exe" && check_windows7_imports x86_64-w64-mingw32-objdump "$exe"
}

# No function the exe imports may be one of NEWER_THAN_WINDOWS_7.
check_windows7_imports() {
    local objdump=$1 exe=$2 names name newer=()
    # The rows under each "DLL Name:" line: address, hint, name.
    names=$("$objdump" -p "$exe" | awk '/DLL Name:/ { inside = 1; next } inside && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }
                                     /^$/ { inside = 0 }') || names=""
    if [ -z "$names" ]; then
        echo "cannot read the imported functions of $exe" >&2
        return 1
    fi
    for name in $names; do
        [[ " ${NEWER_THAN_WINDOWS_7[*]} " == *" $name "* ]] && newer+=("$name")
    done
    if [ ${#newer[@]} -gt 0 ]; then
        echo "$exe imports functions that Windows 7 lacks (look them up at run time): ${newer[*]}" >&2
        return 1
    fi
}

# Every DLL the exe imports must be one of SYSTEM_DLLS.
check_system_imports() {
    local objdump=$1 exe=$2 dlls dll outside=()
    dlls=$("$objdump" -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z') || dlls=""
    if [ -z "$dlls" ]; then
        echo "cannot read the imports of $exe" >&2
        return 1
    fi
    for dll in $dlls; do
        [[ " ${SYSTEM_DLLS[*]} " == *" $dll "* ]] || outside+=("$dll")
    done
    if [ ${#outside[@]} -gt 0 ]; then
        echo "$exe imports DLLs that Windows may take from the program's folder: ${outside[*]}" >&2
        return 1
    fi
}
