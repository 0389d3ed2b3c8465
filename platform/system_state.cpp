/*
 * Tells which programs run, whether this process belongs to another user than the desktop shell,
 * and where its executable lies. The process list and the users come through function pointers
 * kept in the object. A failed list carries an error code and its text, whereas a token that
 * cannot be read makes the user check give no name, just as equal users do.
 */
#include "platform/system_state.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>

#include "platform/handles.h"
#include "platform/internal.h"
#include "platform/long_path.h"
#include "platform/system_dll.h"
#include "platform/wide.h"

namespace zorvanta::win32 {

Win32SystemState::Win32SystemState()
    : query_(Export<SystemQuery>(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")) {}

// The whole list in one call, without opening any process. Under Wine the tool-help snapshot
// took about 3 ms of every apply, this call half a millisecond.
ProcessList Win32SystemState::RunningPrograms() {
    ProcessList list;
    const auto fail = [&](DWORD error) {
        list.systemError = error;
        list.systemText = SystemText(error);
        return list;
    };
    if (!query_) return fail(ERROR_PROC_NOT_FOUND);
    constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
    using Word = std::uint64_t;  // the records' alignment
    std::vector<Word> buffer(64 * 1024 / sizeof(Word));
    LONG status;
    ULONG needed = 0;
    // Programs may start between two calls, so each retry at least doubles the buffer and leaves
    // 1024 words above the reported need: for 200000 bytes, 8192 words grow to 26024, not 16384.
    // From 64 MB on it stops growing, and the mismatch status, being negative, is reported as a
    // failure below.
    while ((status = query_(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size() * sizeof(Word)),
                            &needed)) == kLengthMismatch &&
           buffer.size() < (std::size_t{64} << 20) / sizeof(Word))
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed / sizeof(Word) + 1024));
    if (status < 0) {
        using ToDosError = ULONG(WINAPI*)(LONG);
        const auto toDos = Export<ToDosError>(GetModuleHandleW(L"ntdll.dll"), "RtlNtStatusToDosError");
        return fail(toDos ? toDos(status) : ERROR_GEN_FAILURE);
    }
    list.read = true;
    const auto* at = reinterpret_cast<const BYTE*>(buffer.data());
    for (;;) {
        const auto* process = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(at);
        // Length counts bytes, so 22 of them make 11 characters; an entry without a name is
        // skipped.
        if (process->ImageName.Buffer)
            list.names.push_back(
                Utf8(std::wstring(process->ImageName.Buffer, process->ImageName.Length / sizeof(wchar_t))));
        if (!process->NextEntryOffset) break;
        // The offset counts from the current record, and zero marks the last one.
        at += process->NextEntryOffset;
    }
    return list;
}

namespace {

// The user of a process's token; empty when it cannot be read.
std::vector<BYTE> TokenUserOf(HANDLE process) {
    OwnedHandle token;
    if (!OpenProcessToken(process, TOKEN_QUERY, token.put())) return {};
    DWORD size = 0;
    // This call is expected to fail: it only yields the size that the second one needs.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> data(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, data.data(), size, &size)) data.clear();
    return data;
}

// The SID lies in the vector's own bytes, so the vector must be non-empty and outlive the pointer.
PSID SidOf(std::vector<BYTE>& tokenUser) { return reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid; }

}  // namespace

// The signed-in user runs the shell; "Run as administrator" with another account's password
// runs this program as that account, with that account's APPDATA.
std::vector<BYTE> SystemTokenUser(bool shell) {
    if (!shell) return TokenUserOf(GetCurrentProcess());
    DWORD shellPid = 0;
    if (const HWND window = GetShellWindow()) GetWindowThreadProcessId(window, &shellPid);
    if (!shellPid) return {};
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellPid));
    return process ? TokenUserOf(process.get()) : std::vector<BYTE>{};
}

std::optional<std::string> Win32SystemState::OtherUserName() {
    std::vector<BYTE> shellUser = tokenUser_(true);
    if (shellUser.empty()) return std::nullopt;
    std::vector<BYTE> ownUser = tokenUser_(false);
    if (ownUser.empty() || EqualSid(SidOf(shellUser), SidOf(ownUser))) return std::nullopt;
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    // The users are already known to differ here, so a failed lookup still gives an answer.
    if (!LookupAccountSidW(nullptr, SidOf(ownUser), name, &nameSize, domain, &domainSize, &use))
        return std::string("another user");
    return Utf8(name);
}

std::string ModuleFileName() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A result that fills the buffer is a cut path: 260 characters grow to 520, then 1040,
        // until it fits.
        if (n < buffer.size()) return Utf8(ShownPathForm(std::wstring(buffer.data(), n)));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace zorvanta::win32
