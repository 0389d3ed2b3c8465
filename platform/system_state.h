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

// The user of the signed-in user's shell (`shell`) or of this process, as its token's
// TOKEN_USER; empty when it cannot be read.
using TokenUserQuery = std::vector<BYTE> (*)(bool shell);
std::vector<BYTE> SystemTokenUser(bool shell);

class Win32SystemState final : public SystemState {
public:
    // ntdll's query, looked up; a test may give one that fails, and users that differ, which
    // Wine never shows (its shell and its programs run as the one Unix user).
    Win32SystemState();
    explicit Win32SystemState(SystemQuery query, TokenUserQuery tokenUser = SystemTokenUser)
        : query_(query), tokenUser_(tokenUser) {}

    ProcessList RunningPrograms() override;
    std::optional<std::string> OtherUserName() override;

private:
    SystemQuery query_;
    TokenUserQuery tokenUser_ = SystemTokenUser;
};

// Full path of the running program, as a pilot would see it.
std::string ModuleFileName();

}  // namespace zorvanta::win32
