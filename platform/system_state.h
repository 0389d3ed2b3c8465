#pragma once
// Facts of the running system behind core's SystemState, and the program's own path.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"

namespace zorvanta::win32 {

// NtQuerySystemInformation's shape: (class, buffer, size, needed size) -> NTSTATUS.
using SystemQuery = LONG(WINAPI*)(int, void*, ULONG, ULONG*);

class Win32SystemState final : public SystemState {
public:
    // ntdll's query, looked up; a test may give one that fails.
    Win32SystemState();
    explicit Win32SystemState(SystemQuery query) : query_(query) {}

    ProcessList RunningPrograms() override;
    std::optional<std::string> OtherUserName() override;

private:
    SystemQuery query_;
};

// Full path of the running program, as a pilot would see it.
std::string ModuleFileName();

}  // namespace zorvanta::win32
